#pragma once

#include <cstdint>

struct SproutHyacinthConfig {
    static constexpr int32_t MinDelayGrow = 30;
    static constexpr int32_t MaxDelayGrow = 55;
    // Rows the plant grows (para1); its leaves' half-width (para2) below.
    static constexpr int32_t MinHeight = 2;
    static constexpr int32_t MaxHeight = 5;
    static constexpr int32_t MinLeafWidth = 2;
    static constexpr int32_t MaxLeafWidth = 4;
};
