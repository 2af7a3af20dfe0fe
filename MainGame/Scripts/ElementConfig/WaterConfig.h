/*
 * Gives water its delay ranges: a reset puts the fall, cross and diagonal delays in para0 to para2
 * and the vaporize delay in para7.
 */
#pragma once

#include <cstdint>

struct WaterConfig {
    static constexpr int32_t MinDelayFall = 0;
    static constexpr int32_t MaxDelayFall = 1;
    static constexpr int32_t MinDelayMoveCross = 1;
    static constexpr int32_t MaxDelayMoveCross = 2;
    static constexpr int32_t MinDelayMoveDiagonal = 2;
    static constexpr int32_t MaxDelayMoveDiagonal = 5;
    static constexpr int32_t MinDelayVaporize = 10;
    static constexpr int32_t MaxDelayVaporize = 75;
};
