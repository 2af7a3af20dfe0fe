/*
 * Turns CSV text into rows of cells and offers the helpers for reading cells as values. ParseRows
 * does the scanning and keeps the line on which each cell began, so that errors can point into the
 * source text. The value parsers report failure through their result, while Fail and an unclosed
 * quote throw CSVError.
 */
#include "MainGame/Scripts/Utils/CSVSerializer.h"

#include "Engine/Core/Debug.h"

namespace {
std::string Describe(std::string_view table, int line, int column) {
    std::string s = "CSV table \"";
    s += table.empty() ? std::string_view("(unnamed)") : table;
    s += "\": line " + std::to_string(line) + ", column " + std::to_string(column);
    return s;
}
} // namespace

// The base class is constructed before the members, so Describe reads the table name before it is
// moved into table_.
CSVError::CSVError(std::string table, int line, int column, const std::string& what)
    : std::runtime_error(Describe(table, line, column) + ": " + what),
      table_(std::move(table)),
      line_(line),
      column_(column) {}

void CSVSerializer::Fail(std::string_view table, int line, int column, std::string_view fieldName,
                         const std::string& what) {
    throw CSVError(std::string(table), line, column,
                   "field \"" + std::string(fieldName) + "\": " + what);
}

void CSVSerializer::LogMiss(std::string_view fieldName) {
    Engine::Debug::Log("Miss " + std::string(fieldName));
}

// Returns a view into the caller's text, which must outlive the result.
std::string_view CSVSerializer::Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// On failure the output keeps its old value.
bool CSVSerializer::ParseBool(std::string_view s, bool& out) {
    s = Trim(s);
    if (EnumNames::EqualsIgnoreCase(s, "true")) {
        out = true;
        return true;
    }
    if (EnumNames::EqualsIgnoreCase(s, "false")) {
        out = false;
        return true;
    }
    return false;
}

bool CSVSerializer::ParseDouble(std::string_view s, double& out) {
    s = Trim(s);
    // std::from_chars does not accept a leading plus sign, so it is removed here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up, so "12abc" fails although 12 was read.
    return ec == std::errc() && ptr == s.data() + s.size();
}

// Keeps ASCII letters and digits only, in lower case, so "Max HP_2" and "maxHp2" both become
// "maxhp2".
std::string CSVSerializer::SimplifyHeader(std::string_view header) {
    std::string s;
    for (char c : header) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            s += c;
        } else if (c >= 'A' && c <= 'Z') {
            s += char(c - 'A' + 'a');
        }
    }
    return s;
}

std::vector<CSVSerializer::Row> CSVSerializer::ParseRows(std::string_view text, char separator,
                                                         std::string_view table) {
    std::vector<Row> rows;
    Row current;
    std::string buffer;
    bool inQuotes = false;
    int line = 1;
    int fieldLine = 1;        // line on which the field being read began
    int quoteLine = 0;        // where the open quote stands, for the error
    bool fieldStarted = false;

    auto beginField = [&] {
        if (!fieldStarted) {
            fieldStarted = true;
            fieldLine = line;
        }
    };
    auto endField = [&] {
        current.cells.push_back(std::move(buffer));
        // An empty cell never began, so it takes the current line.
        current.lines.push_back(fieldStarted ? fieldLine : line);
        buffer.clear();
        fieldStarted = false;
    };
    auto endRow = [&] {
        // Blank lines hold no cells and add no row; this also covers the second half of a "\r\n"
        // pair.
        if (!current.cells.empty()) rows.push_back(std::move(current));
        current = Row{};
    };
    auto isRowEnd = [&](size_t i) {
        return i >= text.size() || text[i] == separator || text[i] == '\r' || text[i] == '\n';
    };

    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (inQuotes) {
            const char next = i + 1 < n ? text[i + 1] : '\0';
            if (c == '\\' && next == '"' && !isRowEnd(i + 2)) {
                // An escaped quote; a backslash right before the closing quote is a plain
                // backslash ("C:\"), or the cell would swallow the rest of the table.
                buffer += '"';
                ++i;
            } else if (c == '"' && next == '"') {
                buffer += '"';
                ++i;
            } else if (c == '\\' && next == 'n') {
                buffer += '\n';
                ++i;
            } else if (c == '"') {
                endField();
                inQuotes = false;
                // The cell is already stored, so its separator is skipped; otherwise it would add
                // an empty cell.
                if (next == separator) ++i;
            } else {
                // A line break inside quotes stays in the cell but still counts, which keeps later
                // line numbers right.
                if (c == '\n') ++line;
                buffer += c;
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            // After a closing quote the buffer is empty and the cell already stored. An empty last
            // cell is not added either: "a,b," gives two cells.
            if (!buffer.empty()) endField();
            endRow();
            // Only the line feed counts, so "\r\n" is one line.
            if (c == '\n') ++line;
            fieldStarted = false;
        } else if (c == separator) {
            endField();
        } else if (c == '"') {
            beginField();
            inQuotes = true;
            quoteLine = line;
        } else {
            beginField();
            buffer += c;
        }
    }
    if (inQuotes) {
        // The open cell comes after the finished ones: with 2 stored, the error names column 3.
        throw CSVError(std::string(table), quoteLine, int(current.cells.size()) + 1,
                       "quoted cell is never closed");
    }
    // Stores the last row when the text ends without a line break.
    if (!buffer.empty()) endField();
    endRow();
    return rows;
}

// Same parse without the line numbers; the cells are moved out, not copied.
std::vector<std::vector<std::string>> CSVSerializer::ParseCSV(std::string_view text, char separator,
                                                              std::string_view table) {
    std::vector<std::vector<std::string>> rows;
    for (auto& row : ParseRows(text, separator, table)) rows.push_back(std::move(row.cells));
    return rows;
}
