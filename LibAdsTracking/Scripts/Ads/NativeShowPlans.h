#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

namespace LibAds {

// How the close button of a layout-drawn native looks and when it appears. The field order is
// the order of the layout tokens that carry them.
struct CloseButtonPlan {
    int32_t countdownSeconds = 0;
    int32_t sizeDp = 0;
    int32_t textSizeSp = 0;
    int32_t cornerRadiusDp = 0;
    int32_t gravity = 0;  // Android gravity bits
    int32_t marginDp = 0;
    bool isRealClose = true;
};

// The settings of a full-screen native, handed unchanged to the Java side.
struct FakeInterConfig {
    int32_t countdownSeconds = 0;
    bool showRealClose = true;
    bool turnonForceShowClose = false;
    int32_t forceShowCloseDelay = 0;  // seconds
    bool hideCloseDuringDelay = false;
    bool darkTheme = false;
    bool splitLayoutB = false;
};

// The steps of a split-screen native.
struct TwoStepConfig {
    bool enabled = false;
    int32_t stepCountdownSeconds = 0;
    int32_t autoNextDelaySeconds = 0;
};

// Sum of two second counts from the configuration, kept inside int32 (huge params stay huge).
inline int32_t AddSeconds(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

enum class NativeLayoutOrientation : int32_t { Auto = 0, Portrait = 1, Landscape = 2 };

} // namespace LibAds
