/*
 * Names the ad placements as compile-time views on literals. The text is what the ads library is
 * asked for, so renaming a constant is harmless but changing its text changes the placement
 * requested.
 */
#pragma once
#include <string_view>

// Placement names the game asks the ads library for.
class AdsPlacement {
public:
    static constexpr std::string_view FullscreenEnterGame = "fullscreenEnterGame";
    static constexpr std::string_view FullscreenReturnGame = "fullscreenReturnGame";
    static constexpr std::string_view FullscreenInGame = "fullscreenInGame";
    static constexpr std::string_view RewardVideoAll = "rewardVideoAll";
    static constexpr std::string_view BannerAll = "bannerAll";
    static constexpr std::string_view MrecAll = "mrecAll";
    static constexpr std::string_view CollapPauseGame = "collapPauseGame";
    static constexpr std::string_view CollapEnterGameplay = "collapEnterGameplay";
};
