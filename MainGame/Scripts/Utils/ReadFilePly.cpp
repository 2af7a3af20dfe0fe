/*
 * Turns the text of a coloured point list into point records. ParsePlyFile loads a text resource
 * and passes its text to ParsePlyText, which cuts it into lines, finds where the points begin and
 * converts the fields of each point line. Reading is all or nothing: one bad line discards the
 * points read before it and leaves an error message, which ParsePlyFile logs before returning an
 * empty list.
 */
#include "MainGame/Scripts/Utils/ReadFilePly.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "Engine/Core/Debug.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"

namespace {

// Lines before this index are header when the text has no "end_header" line.
constexpr size_t kHeaderLines = 11;
// From this line index on, a short line ends the point list.
constexpr size_t kStopRuleFrom = 21;
// A line of exactly 5 fields is neither an end mark nor a point, so it is an error wherever points
// are read.
constexpr size_t kStopFieldCount = 4;
constexpr size_t kPointFieldCount = 6;

// The whole field must be consumed, so "1.5x" fails, as does the empty field between two blanks.
// from_chars accepts "inf" and "nan", hence the finiteness test.
std::optional<float> ParseReal(std::string_view s) {
    float v = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Parsed as an int so that 256 is seen and refused instead of wrapping to 0 in eight bits.
std::optional<uint8_t> ParseColour(std::string_view s) {
    int v = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || ptr != end || v < 0 || v > 255) return std::nullopt;
    return static_cast<uint8_t>(v);
}

// The lines are views into the text, which must outlive them. "a\r\nb\n" gives "a" and "b", with
// no empty line after the last feed.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

ReadFilePly::ParseResult ReadFilePly::ParsePlyText(std::string_view text) {
    ParseResult result;
    const std::vector<std::string_view> lines = SplitLines(text);

    size_t firstPoint = kHeaderLines;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (UltilsFuntion::Split(lines[i], ' ').front() == "end_header") {
            firstPoint = i + 1;
            break;
        }
    }

    result.points.reserve(lines.size() > firstPoint ? lines.size() - firstPoint : 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = UltilsFuntion::Split(lines[i], ' ');
        if (i >= kStopRuleFrom && fields.size() <= kStopFieldCount) break;
        if (fields.front() == "end_header") {
            Engine::Debug::Log("startparse");
            continue;
        }
        if (i < firstPoint) continue;

        const auto fail = [&](std::string_view why) {
            result.points.clear();
            result.error = "PLY line " + std::to_string(i + 1) + ": " + std::string(why);
            return result;
        };
        if (fields.size() < kPointFieldCount)
            return fail("a point needs 6 fields, found " + std::to_string(fields.size()));
        // The file's order is z, x, y: "1 2 3 255 0 0" becomes x 2, y 3, z 1.
        const auto z = ParseReal(fields[0]), x = ParseReal(fields[1]), y = ParseReal(fields[2]);
        if (!x || !y || !z) return fail("a coordinate is not a number");
        const auto r = ParseColour(fields[3]), g = ParseColour(fields[4]), b = ParseColour(fields[5]);
        if (!r || !g || !b) return fail("a colour is not a whole number from 0 to 255");
        result.points.push_back({*x, *y, *z, *r, *g, *b});
    }
    return result;
}

std::vector<ReadFilePly::ModelPlyCube> ReadFilePly::ParsePlyFile(const std::string& path) {
    const auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
    if (!asset) {
        Engine::Debug::LogError("ParsePlyFile: no text resource \"" + path + "\"");
        return {};
    }
    ParseResult parsed = ParsePlyText(asset->text);
    if (!parsed.ok()) {
        Engine::Debug::LogError("ParsePlyFile \"" + path + "\": " + parsed.error);
        return {};
    }
    return std::move(parsed.points);
}

void ReadFilePly::Start() { ParsePlyFile(kSampleResource); }
