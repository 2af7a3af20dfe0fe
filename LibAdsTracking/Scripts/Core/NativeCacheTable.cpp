/*
 * Turns CSV text into a map from (layout, script) to a count and answers lookups from a copy
 * loaded on first need. The header row names the scripts and the first cell of each later row
 * names the layout. The loaded table sits in a function-local static guarded by one mutex. Reload
 * only empties it, and the next lookup that needs the table reads the resource again.
 */
#include "LibAdsTracking/Scripts/Core/NativeCacheTable.h"

#include <charconv>
#include <mutex>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

namespace LibAds {
namespace {

std::mutex& TableMutex() {
    static std::mutex m;
    return m;
}
std::optional<NativeCacheTable::Table>& Loaded() {
    static std::optional<NativeCacheTable::Table> table;
    return table;
}

// Keeps empty fields, so cells stay under their headers: "a,,b" gives three parts. Empty input
// gives one empty part, which is why Parse may read lines[0] and cells[0] unchecked. The views
// point into `s`, which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<int32_t> ParseInt32(std::string_view s) {
    // std::from_chars does not accept a leading plus, so it is removed here. "+3" gives 3, while
    // "3x" or a number too large for 32 bits gives nothing.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

} // namespace

NativeCacheTable::Table NativeCacheTable::Parse(std::string_view raw) {
    Table table;
    if (Trim(raw).empty()) {
        Engine::Debug::LogError(
            "[NativeCacheTable] khong doc duoc Resources/configCacheNative.csv -> khong co luong native nao");
        return table;
    }
    std::string text;
    text.reserve(raw.size());
    for (char c : raw) {
        if (c != '\r') text.push_back(c);
    }
    const auto lines = Split(text, '\n');
    const auto header = Split(lines[0], ',');
    // Slot 0 stays empty so that one index serves both header and cells. An unknown script name
    // leaves its slot empty, and that column is skipped in every row.
    std::vector<std::optional<NativeScriptType>> columns(header.size());
    for (size_t j = 1; j < header.size(); ++j) {
        columns[j] = EnumFromName<NativeScriptType>(Trim(header[j]));
        if (!columns[j]) {
            Engine::Debug::LogError("[NativeCacheTable] cot '" + std::string(header[j]) +
                                    "' khong phai NativeScriptType");
        }
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        if (Trim(lines[i]).empty()) continue;
        const auto cells = Split(lines[i], ',');
        const auto layout = EnumFromName<NativeLayoutType>(Trim(cells[0]));
        if (!layout) {
            Engine::Debug::LogError("[NativeCacheTable] hang '" + std::string(cells[0]) +
                                    "' khong phai NativeLayoutType");
            continue;
        }
        for (size_t j = 1; j < header.size() && j < cells.size(); ++j) {
            if (!columns[j]) continue;
            // A negative count is stored as 0, text that is not a number adds nothing, and a
            // repeated pair takes the later value.
            if (auto n = ParseInt32(Trim(cells[j]))) table[{*layout, *columns[j]}] = *n < 0 ? 0 : *n;
        }
    }
    return table;
}

NativeCacheTable::Table NativeCacheTable::Load() { return Parse(UltilsFuntion::LoadTextFile(Resource)); }

void NativeCacheTable::Reload() {
    std::lock_guard lock(TableMutex());
    Loaded().reset();
}

int32_t NativeCacheTable::GetCacheCount(NativeLayoutType layout, NativeScriptType script) {
    // These two layouts have a fixed count that the CSV cannot change, so they need neither the
    // lock nor the table.
    if (layout == NativeLayoutType::Collapsible || layout == NativeLayoutType::FixedInScreen) return 1;
    std::lock_guard lock(TableMutex());
    // Loading under the lock lets simultaneous first callers share one parse. An empty result is
    // kept too, so a failed read is not repeated until Reload.
    if (!Loaded()) Loaded() = Load();
    auto it = Loaded()->find({layout, script});
    return it == Loaded()->end() ? 0 : it->second;
}

} // namespace LibAds
