/*
 * Constant delay bounds for molten glass as it moves and solidifies. Even the shortest solidifying
 * delay, 1500, is over a hundred times the longest move delay, 11.
 */
#pragma once

#include <cstdint>

struct MeltingGlassConfig {
    static constexpr int32_t MinDelayFall = 1;
    static constexpr int32_t MaxDelayFall = 3;
    static constexpr int32_t MinDelayMoveCross = 6;
    static constexpr int32_t MaxDelayMoveCross = 11;
    static constexpr int32_t MinDelayMoveDiagonal = 7;
    static constexpr int32_t MaxDelayMoveDiagonal = 11;
    static constexpr int32_t MinDelaySolidify = 1500;
    static constexpr int32_t MaxDelaySolidify = 1800;
};
