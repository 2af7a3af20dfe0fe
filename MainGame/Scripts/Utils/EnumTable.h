#pragma once
#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Member-name tables of the game's enumerations: enumerations travel as their member names
// (CSV tables, map files), so each one lists its members once, in declaration order.
template <class T>
struct EnumEntry {
    T value;
    std::string_view name;
};

// Specialise with `static std::span<const EnumEntry<T>> Entries()`.
template <class T>
struct EnumTable;

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
    { EnumTable<T>::Entries() } -> std::convertible_to<std::span<const EnumEntry<T>>>;
};

namespace EnumNames {

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The member name, or empty for a value that is not a declared member.
template <NamedEnum T>
std::string_view ToString(T value) {
    for (const auto& e : EnumTable<T>::Entries()) {
        if (e.value == value) return e.name;
    }
    return {};
}

// Exact (case-sensitive) match unless ignoreCase.
template <NamedEnum T>
std::optional<T> Parse(std::string_view name, bool ignoreCase = false) {
    for (const auto& e : EnumTable<T>::Entries()) {
        if (ignoreCase ? EqualsIgnoreCase(e.name, name) : e.name == name) return e.value;
    }
    return std::nullopt;
}

template <NamedEnum T>
size_t Count() {
    return EnumTable<T>::Entries().size();
}

} // namespace EnumNames

#define GAME_ENUM_TABLE(Type, ...)                                        \
    template <>                                                           \
    struct EnumTable<Type> {                                              \
        static std::span<const EnumEntry<Type>> Entries() {               \
            static constexpr EnumEntry<Type> entries[] = {__VA_ARGS__};   \
            return entries;                                               \
        }                                                                 \
    }
