#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Debug.h"
#include "MainGame/Scripts/Utils/CSVSerializer.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

// Reads a CSV data table for start-up, where a content error must not stop the game: a missing
// or empty table, a text that does not parse and a row that does not convert are logged with
// the table (and the row), and the rows that convert are kept.
class TableReader {
public:
    template <FieldRecord T>
    struct Result {
        std::vector<T> rows;
        // The line of each kept row in the table's text (from 1), for later messages.
        std::vector<int> lines;
    };

    template <FieldRecord T>
    static Result<T> Read(std::string_view owner, const std::string& table) {
        return Parse<T>(owner, table, UltilsFuntion::LoadTextFile(table));
    }

    template <FieldRecord T>
    static Result<T> Parse(std::string_view owner, std::string_view table, const std::string& text) {
        Result<T> out;
        if (text.empty()) {
            Error(owner, "table \"" + std::string(table) + "\" is missing or empty");
            return out;
        }
        std::vector<CSVSerializer::Row> rows;
        try {
            rows = CSVSerializer::ParseRows(text, ',', table);
        } catch (const std::exception& e) {
            Error(owner, e.what());
            return out;
        }
        if (rows.empty()) {
            Error(owner, "table \"" + std::string(table) + "\" has no header row");
            return out;
        }
        for (size_t r = 1; r < rows.size(); ++r) {
            const int line = rows[r].lines.empty() ? int(r) + 1 : rows[r].lines.front();
            try {
                auto one = CSVSerializer::Deserialize<T>(
                    std::vector<std::vector<std::string>>{rows.front().cells, rows[r].cells}, table);
                for (auto& rec : one) {
                    out.rows.push_back(std::move(rec));
                    out.lines.push_back(line);
                }
            } catch (const CSVError& e) {
                Error(owner, RowText(table, line) + " skipped: column " + std::to_string(e.column()) + ": " +
                                 Reason(e));
            } catch (const std::exception& e) {
                Error(owner, RowText(table, line) + " skipped: " + e.what());
            }
        }
        return out;
    }

    static std::string RowText(std::string_view table, int line) {
        return "table \"" + std::string(table) + "\", row at line " + std::to_string(line);
    }
    static void Error(std::string_view owner, const std::string& message) {
        Engine::Debug::LogError(std::string(owner) + ": " + message);
    }

private:
    // The error's own reason, without the place that the single-row read gave it.
    static std::string Reason(const CSVError& e) {
        const std::string what = e.what();
        const std::string prefix = "column " + std::to_string(e.column()) + ": ";
        const size_t at = what.find(prefix);
        return at == std::string::npos ? what : what.substr(at + prefix.size());
    }
};
