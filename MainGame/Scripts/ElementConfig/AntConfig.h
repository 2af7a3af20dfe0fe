/*
 * Constant delay bounds for an ant. Even the shortest delay for changing direction, 30, is ten
 * times the longest for a move, 3.
 */
#pragma once

#include <cstdint>

struct AntConfig {
    static constexpr int32_t MinDelayFall = 1;
    static constexpr int32_t MaxDelayFall = 3;
    static constexpr int32_t MinDelayMoveDiagonal = 2;
    static constexpr int32_t MaxDelayMoveDiagonal = 4;
    static constexpr int32_t MinDelayMove = 2;
    static constexpr int32_t MaxDelayMove = 3;
    static constexpr int32_t MinDelayChangeDirection = 30;
    static constexpr int32_t MaxDelayChangeDirection = 60;
};
