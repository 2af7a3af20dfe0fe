#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace Engine {

// Typed reads of values from outside JSON that refuse what does not fit instead of converting
// it: a number outside the target type, a fraction for an integer, a value of another kind.
// (The library's own conversions cast a too large number, which is undefined behaviour.)
class JsonRead {
public:
    // The value as a T; throws std::runtime_error naming `key` when it is not one.
    template <class T>
    static T As(const nlohmann::json& j, std::string_view key) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) Refuse(key, "expected true or false", j);
            return j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            return Integer<T>(j, key);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) Refuse(key, "expected a number", j);
            const double d = j.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
                Refuse(key, "number out of range", j);
            }
            return static_cast<T>(d);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) Refuse(key, "expected a text", j);
            return j.get<std::string>();
        } else {
            return j.get<T>();
        }
    }

    // The deepest nesting of arrays and objects the readers accept: what runs after a parse
    // (writing a value back as text, building an object tree) recurses once per level.
    static constexpr int kMaxDepth = 128;

    // The byte at which `text` first nests deeper than `maxDepth` (strings and comments
    // skipped), or npos. Check before parsing: the parse itself is what allocates.
    static std::size_t TooDeepAt(std::string_view text, int maxDepth = kMaxDepth) {
        int depth = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                for (++i; i < text.size() && text[i] != '"'; ++i) {
                    if (text[i] == '\\') ++i;
                }
            } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
                while (i < text.size() && text[i] != '\n') ++i;
            } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
                const std::size_t end = text.find("*/", i + 2);
                if (end == std::string_view::npos) return std::string_view::npos;
                i = end + 1;
            } else if (c == '[' || c == '{') {
                if (++depth > maxDepth) return i;
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
        return std::string_view::npos;
    }

    // The member `key` of an object as a T; `fallback` when it is absent or null.
    template <class T>
    static T Member(const nlohmann::json& object, const char* key, T fallback) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) return fallback;
        return As<T>(*it, key);
    }

private:
    template <class T>
    static T Integer(const nlohmann::json& j, std::string_view key) {
        using Limits = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(Limits::max())) Refuse(key, "integer out of range", j);
            return static_cast<T>(u);
        }
        if (j.is_number_integer()) {
            const auto i = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (i < static_cast<std::int64_t>(Limits::min()) || i > static_cast<std::int64_t>(Limits::max())) {
                    Refuse(key, "integer out of range", j);
                }
            } else {
                if (i < 0 || static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(Limits::max())) {
                    Refuse(key, "integer out of range", j);
                }
            }
            return static_cast<T>(i);
        }
        if (j.is_number_float()) {
            // 30.0 reads as 30; 30.5 is no integer.
            const double d = j.get<double>();
            const double upper = std::ldexp(1.0, Limits::digits);
            const double lower = std::is_signed_v<T> ? -upper : 0.0;
            if (!std::isfinite(d) || d != std::trunc(d)) Refuse(key, "expected an integer", j);
            if (d < lower || d >= upper) Refuse(key, "integer out of range", j);
            return static_cast<T>(d);
        }
        Refuse(key, "expected an integer", j);
    }

    [[noreturn]] static void Refuse(std::string_view key, std::string_view what, const nlohmann::json& j) {
        std::string shown = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
        throw std::runtime_error("\"" + std::string(key) + "\": " + std::string(what) + ", found " + shown);
    }
};

} // namespace Engine
