/*
 * Turns configuration text into numbers and booleans without throwing on bad input. The typed
 * getters go through the TryParse functions, which trim blanks, drop one leading plus and write to
 * out only on success; the getters turn a failure into zero.
 */
#include "Engine/Services/RemoteConfigValue.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Engine {
namespace {
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes no leading plus; a config text may carry one.
std::string_view SkipPlus(std::string_view s) {
    // "+5" becomes "5", while "+-5" and a lone "+" stay as they are and then fail in from_chars.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

// Only a is folded, and only its ASCII letters, so b must already be lowercase.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}
} // namespace

const char* RemoteConfigSourceName(RemoteConfigSource source) {
    switch (source) {
    case RemoteConfigSource::Static: return "static";
    case RemoteConfigSource::Default: return "default";
    case RemoteConfigSource::Remote: return "remote";
    }
    return "?";
}

bool RemoteConfigValue::TryParseDouble(std::string_view text, double& out) {
    std::string_view s = SkipPlus(Trim(text));
    if (s.empty()) return false;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // from_chars stops quietly at the first character it can't use, so the end check is what
    // rejects "12abc". It also accepts "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool RemoteConfigValue::TryParseLong(std::string_view text, long long& out) {
    std::string_view s = SkipPlus(Trim(text));
    if (s.empty()) return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && end == s.data() + s.size()) {
        out = v;
        return true;
    }
    // "1e3" gets here because the integer parse stops at the e; read as a double it is 1000 and
    // passes. "4.5" fails the trunc test, and 9223372036854775808 overflows the integer parse and
    // then fails the upper bound.
    double d = 0;
    // 2^63 is the first double beyond the range of long long.
    if (!TryParseDouble(s, d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
    out = static_cast<long long>(d);
    return true;
}

long long RemoteConfigValue::LongValue() const {
    long long v = 0;
    return TryParseLong(text_, v) ? v : 0;
}

double RemoteConfigValue::DoubleValue() const {
    double v = 0;
    return TryParseDouble(text_, v) ? v : 0.0;
}

bool RemoteConfigValue::BooleanValue() const {
    static constexpr std::array<std::string_view, 6> kTrue{"1", "true", "t", "yes", "y", "on"};
    std::string_view s = Trim(text_);
    for (std::string_view t : kTrue) {
        if (EqualsIgnoreCase(s, t)) return true;
    }
    return false;
}

} // namespace Engine
