/*
 * Defines the ad enumerations and converts their members to and from text. Each EnumNames table is
 * indexed by the stored integer, so the values must run from 0 without gaps and the names must
 * stand in the same order. A new member goes at the end of both its enumeration and its table;
 * inserting one in the middle would change what stored integers mean.
 */
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace LibAds {

// Stored integers are part of the data format; member names are what JSON and CSV carry.
enum class AdsNetwork : int32_t { Admob = 0, Applovin = 1 };
enum class AdsFormat : int32_t { Banner = 0, AppOpen = 1, Inter = 2, Reward = 3, Native = 4, Mrec = 5 };
enum class NativeLayoutType : int32_t {
    None = 0,
    FullscreenSingleAds = 1,
    FullscreenSplitAds = 2,
    Collapsible = 3,
    FixedInScreen = 4,
};
// These choose how the entry's native parameters are read, as in
// NativeCacheStream::ViewCloseCountdown.
enum class NativeScriptType : int32_t {
    None = 0,
    ForceShowClose = 1,
    DelayForceShowClose = 2,
    DelayHiddenClose = 3,
    TwoStep = 4,
};
enum class NativeTheme : int32_t { Light = 0, Dark = 1, Random = 2 };
enum class NativeSplitLayout : int32_t { A = 0, B = 1, Random = 2 };

// Member names in value order, one table per enumeration.
template <class E>
struct EnumNames;

template <>
struct EnumNames<AdsNetwork> {
    static constexpr std::array<std::string_view, 2> names{"Admob", "Applovin"};
};
template <>
struct EnumNames<AdsFormat> {
    static constexpr std::array<std::string_view, 6> names{"Banner", "AppOpen", "Inter", "Reward", "Native", "Mrec"};
};
template <>
struct EnumNames<NativeLayoutType> {
    static constexpr std::array<std::string_view, 5> names{"None", "FullscreenSingleAds", "FullscreenSplitAds",
                                                           "Collapsible", "FixedInScreen"};
};
template <>
struct EnumNames<NativeScriptType> {
    static constexpr std::array<std::string_view, 5> names{"None", "ForceShowClose", "DelayForceShowClose",
                                                           "DelayHiddenClose", "TwoStep"};
};
template <>
struct EnumNames<NativeTheme> {
    static constexpr std::array<std::string_view, 3> names{"Light", "Dark", "Random"};
};
template <>
struct EnumNames<NativeSplitLayout> {
    static constexpr std::array<std::string_view, 3> names{"A", "B", "Random"};
};

template <class E>
constexpr std::string_view EnumName(E value) {
    // A negative value turns into a huge index, so it fails the range test like one past the end,
    // and both give an empty view.
    const auto i = static_cast<size_t>(value);
    return i < EnumNames<E>::names.size() ? EnumNames<E>::names[i] : std::string_view{};
}

// The member whose name is exactly `name` (letter case counts), or nothing.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (size_t i = 0; i < EnumNames<E>::names.size(); ++i) {
        // The position is the value: "Inter" is found at index 2, which is AdsFormat::Inter.
        if (EnumNames<E>::names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

// The same with letter case ignored.
template <class E>
constexpr std::optional<E> EnumFromNameIgnoreCase(std::string_view name) {
    // Folds only the letters A to Z and does not depend on the locale, which also keeps it usable
    // in constant expressions.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < EnumNames<E>::names.size(); ++i) {
        const std::string_view member = EnumNames<E>::names[i];
        // Equal length is needed before the loop below may index both texts with k. "APPOPEN"
        // matches AppOpen, while "App" is skipped here.
        if (member.size() != name.size()) continue;
        bool same = true;
        for (size_t k = 0; k < member.size() && same; ++k) same = lower(member[k]) == lower(name[k]);
        if (same) return static_cast<E>(i);
    }
    return std::nullopt;
}

} // namespace LibAds
