#pragma once
#include <cstdint>

namespace LibAds {

// Anchors of an MREC view on the screen.
enum class AdViewAlign : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

} // namespace LibAds
