/*
 * Turns CSV text into records whose types list their own fields. ParseRows splits the text into
 * rows of cells with their start lines, CreateArray maps header names to column indexes and walks
 * the record's field list, and SetValue converts one cell through ConvertScalar.
 * DeserializeIdValue starts from the same rows but finds a field by an id column instead of by the
 * header. Nothing is kept between calls. A cell that does not convert ends the whole read through
 * Fail, so a caller gets a complete result or an error, not a partly filled list.
 */
#pragma once
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "MainGame/Scripts/Utils/EnumTable.h"
#include "MainGame/Scripts/Utils/RecordField.h"

// A table that does not parse or convert: names the table, the line and the column (the cell's
// position in its row, from 1).
class CSVError : public std::runtime_error {
public:
    CSVError(std::string table, int line, int column, const std::string& what);
    const std::string& table() const { return table_; }
    int line() const { return line_; }
    int column() const { return column_; }

private:
    std::string table_;
    int line_;
    int column_;
};

// CSV text (comma separated, quote aware, a header row of field names) to records.
class CSVSerializer {
public:
    // A parsed row with the line on which each cell starts (from 1).
    struct Row {
        std::vector<std::string> cells;
        // Runs parallel to cells. CreateArray checks an index against cells.size() and then uses
        // it here too, so both must have the same length.
        std::vector<int> lines;
    };

    static std::vector<std::vector<std::string>> ParseCSV(std::string_view text, char separator = ',',
                                                          std::string_view table = {});
    static std::vector<Row> ParseRows(std::string_view text, char separator = ',',
                                      std::string_view table = {});

    template <FieldRecord T>
    static std::vector<T> Deserialize(std::string_view text, std::string_view table = {}) {
        return CreateArray<T>(ParseRows(text, ',', table), table);
    }
    template <FieldRecord T>
    static std::vector<T> Deserialize(const std::vector<std::vector<std::string>>& rows,
                                      std::string_view table = {}) {
        std::vector<Row> withLines;
        withLines.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            withLines.push_back({rows[i], std::vector<int>(rows[i].size(), int(i) + 1)});
        }
        return CreateArray<T>(withLines, table);
    }

    // One record from a two-column key and value table: the field named by a row's id_col cell
    // takes that row's value_col cell.
    template <FieldRecord T>
    static T DeserializeIdValue(std::string_view text, int id_col = 0, int value_col = 1,
                                std::string_view table = {});

    // Header text in its simplified form: a-z and 0-9 kept, A-Z lowered, the rest dropped.
    static std::string SimplifyHeader(std::string_view header);

    // Cell conversion by field type (empty cells are skipped by the caller).
    template <class F>
    static void SetValue(F& field, const std::string& cell, std::string_view table, int line,
                         int column, std::string_view fieldName);

private:
    template <FieldRecord T>
    static std::vector<T> CreateArray(const std::vector<Row>& rows, std::string_view table);

    // Being noreturn, it lets SetValue carry on after a failed conversion check without a return
    // of its own.
    [[noreturn]] static void Fail(std::string_view table, int line, int column,
                                  std::string_view fieldName, const std::string& what);
    static std::string_view Trim(std::string_view s);
    static void LogMiss(std::string_view fieldName);
    static bool ParseBool(std::string_view s, bool& out);
    static bool ParseDouble(std::string_view s, double& out);

    // On failure returns false with the reason in why; SetValue adds the table, line, column and
    // field name.
    template <class F>
    static bool ConvertScalar(std::string_view cell, F& out, std::string& why);
};

// ---- templates ----

template <class F>
bool CSVSerializer::ConvertScalar(std::string_view cell, F& out, std::string& why) {
    if constexpr (std::is_same_v<F, std::string>) {
        // Text is taken as it stands, surrounding spaces included.
        out = std::string(cell);
        return true;
    } else if constexpr (std::is_enum_v<F>) {
        static_assert(NamedEnum<F>, "enumeration fields need a member-name table");
        // The match is exact and the cell is not trimmed here, so for a member Up both "up" and "
        // Up" are refused.
        if (auto v = EnumNames::Parse<F>(cell)) {
            out = *v;
            return true;
        }
        why = "no member named \"" + std::string(cell) + "\"";
        return false;
    } else if constexpr (std::is_same_v<F, bool>) {
        // This branch has to come before the integral one, because std::is_integral_v<bool> is
        // true and a bool would otherwise be read as a number.
        if (ParseBool(cell, out)) return true;
        why = "\"" + std::string(cell) + "\" is not true or false";
        return false;
    } else if constexpr (std::is_floating_point_v<F>) {
        double d = 0;
        if (ParseDouble(cell, d)) {
            out = static_cast<F>(d);
            return true;
        }
        why = "\"" + std::string(cell) + "\" is not a number";
        return false;
    } else if constexpr (std::is_integral_v<F>) {
        const std::string_view s = Trim(cell);
        // The dot alone selects the real-number path. "1e3" has none, so from_chars below stops at
        // the e and the cell is refused as not an integer.
        if (s.find('.') != std::string_view::npos) {
            // A real number in an integer column is read as a real and truncated.
            double d = 0;
            // NaN has to be stopped here: it compares false with both limits below and would reach
            // the cast, which is undefined for it.
            if (!ParseDouble(s, d) || !std::isfinite(d)) {
                why = "\"" + std::string(cell) + "\" is not a number";
                return false;
            }
            // Truncation goes toward zero and comes before the range test, so 3.9 gives 3, -3.9
            // gives -3, and 127.9 still fits an int8_t as 127.
            d = std::trunc(d);
            // The upper limit is an exclusive power of two, which a double holds exactly, while
            // the largest 64-bit integer would be rounded. For int8_t digits is 7, so the accepted
            // range is -128 up to but not including 128; for uint8_t it is 0 up to but not
            // including 256.
            const double upper = std::ldexp(1.0, std::numeric_limits<F>::digits);
            const double lower = std::is_signed_v<F> ? -upper : 0.0;
            if (d < lower || d >= upper) {
                why = "\"" + std::string(cell) + "\" is out of range";
                return false;
            }
            out = static_cast<F>(d);
            return true;
        }
        std::string_view digits = s;
        // std::from_chars does not accept a leading plus, so it is dropped first; a lone "+"
        // leaves nothing and is refused below.
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        F v{};
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        // The parse must use up the whole text: "12abc" yields 12 but ptr stops at the a, so the
        // cell is refused.
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) {
            why = ec == std::errc::result_out_of_range
                      ? "\"" + std::string(cell) + "\" is out of range"
                      : "\"" + std::string(cell) + "\" is not an integer";
            return false;
        }
        out = v;
        return true;
    } else {
        // The condition depends on F, so it fires when this branch is instantiated for an
        // unsupported type and not merely when the header is compiled.
        static_assert(sizeof(F) == 0, "unsupported CSV field type");
    }
}

template <class F>
void CSVSerializer::SetValue(F& field, const std::string& cell, std::string_view table, int line,
                             int column, std::string_view fieldName) {
    // An empty cell leaves the field with the value the record was created with, and is no error
    // even for a number or an enumeration.
    if (cell.empty()) return;
    std::string why;
    if constexpr (IsStdVector<F>::value) {
        // Pieces are gathered in a local list, which replaces the field once the last one has
        // converted.
        F values;
        size_t start = 0;
        while (true) {
            // The list separator is the same comma that separates columns, so such a cell has to
            // be quoted in the text. "4,5" gives the piece "4", start moves to 2, and the piece
            // "5" ends the loop. A trailing comma adds one more, empty piece, which a string list
            // keeps as an empty string and an integer list refuses.
            const size_t comma = cell.find(',', start);
            const std::string_view piece =
                std::string_view(cell).substr(start, comma == std::string::npos ? std::string::npos
                                                                                : comma - start);
            typename F::value_type v{};
            if (!ConvertScalar(piece, v, why)) Fail(table, line, column, fieldName, why);
            values.push_back(std::move(v));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        field = std::move(values);
    } else {
        F v{};
        if (!ConvertScalar(std::string_view(cell), v, why)) Fail(table, line, column, fieldName, why);
        field = std::move(v);
    }
}

template <FieldRecord T>
std::vector<T> CSVSerializer::CreateArray(const std::vector<Row>& rows, std::string_view table) {
    std::vector<T> result;
    if (rows.empty()) return result;
    // The transparent comparator lets find take a field name that is not a std::string.
    std::map<std::string, size_t, std::less<>> columns;
    const auto& header = rows.front().cells;
    // emplace keeps the first entry for a key, so when a header name repeats the leftmost column
    // wins.
    for (size_t i = 0; i < header.size(); ++i) columns.emplace(header[i], i);
    // Simplified names go in after the exact ones, so they cannot displace an exact match. With
    // the headers "Max HP" and "maxhp", the key "maxhp" stays on column 1 and "Max HP" on column
    // 0.
    for (size_t i = 0; i < header.size(); ++i) columns.emplace(SimplifyHeader(header[i]), i);

    constexpr auto fields = T::RecordFields();
    // The subtraction cannot wrap, since an empty table has already returned; a table with just a
    // header gives an empty result.
    result.reserve(rows.size() - 1);
    for (size_t r = 1; r < rows.size(); ++r) {
        const Row& row = rows[r];
        T record{};
        std::apply(
            [&](const auto&... f) {
                auto fill = [&](const auto& field) {
                    const auto it = columns.find(field.name);
                    // A field without a column, or a row too short to reach it, keeps the field's
                    // default and is not reported.
                    if (it == columns.end() || it->second >= row.cells.size()) return;
                    const size_t c = it->second;
                    // c counts from 0, while the column in an error counts from 1.
                    SetValue(record.*(field.member), row.cells[c], table, row.lines[c], int(c) + 1,
                             field.name);
                };
                (fill(f), ...);
            },
            fields);
        result.push_back(std::move(record));
    }
    return result;
}

template <FieldRecord T>
T CSVSerializer::DeserializeIdValue(std::string_view text, int id_col, int value_col,
                                    std::string_view table) {
    const auto rows = ParseRows(text, ',', table);
    std::map<std::string, size_t, std::less<>> byId;
    // Row 0 is taken as the header and skipped, though its names are not used; the columns are
    // chosen by id_col and value_col.
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& cells = rows[r].cells;
        // A row too short to hold an id is passed over, as is the whole table when id_col is
        // negative.
        if (id_col < 0 || size_t(id_col) >= cells.size()) continue;
        std::string_view id = cells[size_t(id_col)];
        while (!id.empty() && (id.back() == ' ' || id.back() == '\t')) id.remove_suffix(1);
        // The first row with a given id wins and later repeats are ignored. Trailing blanks were
        // cut from the id, but leading ones still count.
        byId.emplace(std::string(id), r);
    }
    T record{};
    constexpr auto fields = T::RecordFields();
    std::apply(
        [&](const auto&... f) {
            auto fill = [&](const auto& field) {
                // Unlike the header lookup in CreateArray, this one has no simplified form: the id
                // must equal the field name, case included.
                const auto it = byId.find(field.name);
                if (it == byId.end()) {
                    // A field without a row is logged and keeps its default. An id that matches no
                    // field goes unreported.
                    LogMiss(field.name);
                    return;
                }
                const Row& row = rows[it->second];
                // A row that has the id but no value cell leaves the default in place, without a
                // log entry.
                if (value_col < 0 || size_t(value_col) >= row.cells.size()) return;
                SetValue(record.*(field.member), row.cells[size_t(value_col)], table,
                         row.lines[size_t(value_col)], value_col + 1, field.name);
            };
            (fill(f), ...);
        },
        fields);
    return record;
}
