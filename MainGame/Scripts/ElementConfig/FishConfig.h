/*
 * Constant delay bounds for a fish's falling, swimming and changing direction; the diagonal move
 * has one fixed delay, not a range.
 */
#pragma once

#include <cstdint>

struct FishConfig {
    static constexpr int32_t MinDelayFall = 1;
    static constexpr int32_t MaxDelayFall = 2;
    static constexpr int32_t DelayMoveDiagonal = 2;
    static constexpr int32_t MinDelaySwim = 2;
    static constexpr int32_t MaxDelaySwim = 4;
    static constexpr int32_t MinDelayChangeDirection = 50;
    static constexpr int32_t MaxDelayChangeDirection = 90;
};
