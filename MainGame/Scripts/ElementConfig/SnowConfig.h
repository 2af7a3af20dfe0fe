/*
 * Gives the random delay ranges for snow's falling, sideways and diagonal moves and its thawing; a
 * reset draws one value from each pair.
 */
#pragma once

#include <cstdint>

struct SnowConfig {
    static constexpr int32_t MinDelayFall = 3;
    static constexpr int32_t MaxDelayFall = 6;
    static constexpr int32_t MinDelayMoveCross = 3;
    static constexpr int32_t MaxDelayMoveCross = 7;
    static constexpr int32_t MinDelayThaw = 500;
    static constexpr int32_t MaxDelayThaw = 1600;
    static constexpr int32_t MinDelayMoveDiagonal = 6;
    static constexpr int32_t MaxDelayMoveDiagonal = 10;
};
