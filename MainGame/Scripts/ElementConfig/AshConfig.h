/*
 * Constant delay bounds for ash, in ranges that do not overlap: falling is quickest, then diagonal
 * moves, then moves across.
 */
#pragma once

#include <cstdint>

struct AshConfig {
    static constexpr int32_t MinDelayFall = 2;
    static constexpr int32_t MaxDelayFall = 4;
    static constexpr int32_t MinDelayMoveCross = 15;
    static constexpr int32_t MaxDelayMoveCross = 22;
    static constexpr int32_t MinDelayMoveDiagonal = 8;
    static constexpr int32_t MaxDelayMoveDiagonal = 12;
};
