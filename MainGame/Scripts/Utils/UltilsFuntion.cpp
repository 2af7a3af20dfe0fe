#include "MainGame/Scripts/Utils/UltilsFuntion.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"

namespace {
std::string_view TrimBlank(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
} // namespace

std::string UltilsFuntion::LoadTextFile(const std::string& path) {
    const auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
    return asset ? asset->text : std::string();
}

float UltilsFuntion::RemoveWholeTurns(float _angle) {
    if (!std::isfinite(_angle)) return std::numeric_limits<float>::quiet_NaN();
    // Within the range of a 32-bit integer the whole turns come from the truncated integer
    // part; beyond it every float is a whole number and the exact remainder serves.
    if (std::fabs(_angle) < 2147483648.0f) {
        const int whole = static_cast<int>(_angle);
        return _angle - static_cast<float>(whole / 360 * 360);
    }
    return static_cast<float>(std::fmod(double(_angle), 360.0));
}

float UltilsFuntion::NormalizeAngle(float _angle, float minRange) {
    float angle = RemoveWholeTurns(_angle);
    if (angle < minRange) angle += 360.0f;
    if (angle > minRange + 360.0f) angle -= 360.0f;
    return angle;
}

std::vector<std::string_view> UltilsFuntion::Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

glm::vec3 UltilsFuntion::ParseVector3(std::string_view _stringVector) {
    if (_stringVector.size() < 2) throw std::invalid_argument("ParseVector3: malformed vector text");
    const auto parts = Split(_stringVector.substr(1, _stringVector.size() - 2), ',');
    if (parts.size() != 3) throw std::invalid_argument("ParseVector3: malformed vector text");
    return {float(ParseNumberText(parts[0])), float(ParseNumberText(parts[1])),
            float(ParseNumberText(parts[2]))};
}

std::vector<glm::vec3> UltilsFuntion::ParseArrayVector3(std::string_view _stringArray, char _char_split) {
    std::vector<glm::vec3> result;
    for (std::string_view piece : Split(_stringArray, _char_split)) result.push_back(ParseVector3(piece));
    return result;
}

std::vector<glm::vec3> UltilsFuntion::ParseListVector3(std::string_view _stringArray, char _char_split) {
    return ParseArrayVector3(_stringArray, _char_split);
}

std::string UltilsFuntion::FormatNumber(double v, bool integral) {
    if (integral) return fmt::format("{}", static_cast<long long>(v));
    return fmt::format("{}", v);
}

bool UltilsFuntion::ParseBoolText(std::string_view s) {
    s = TrimBlank(s);
    if (EnumNames::EqualsIgnoreCase(s, "true")) return true;
    if (EnumNames::EqualsIgnoreCase(s, "false")) return false;
    throw std::invalid_argument("not a bool: \"" + std::string(s) + "\"");
}

long long UltilsFuntion::ParseIntegerText(std::string_view s) {
    s = TrimBlank(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size())
        throw std::invalid_argument("not an integer: \"" + std::string(s) + "\"");
    return v;
}

double UltilsFuntion::ParseNumberText(std::string_view s) {
    s = TrimBlank(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size())
        throw std::invalid_argument("not a number: \"" + std::string(s) + "\"");
    return v;
}
