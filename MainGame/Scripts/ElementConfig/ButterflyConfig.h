/*
 * Constant bounds for a butterfly's flying delay and its longer direction-change delay.
 */
#pragma once

#include <cstdint>

struct ButterflyConfig {
    static constexpr int32_t MinDelayFly = 2;
    static constexpr int32_t MaxDelayFly = 5;
    static constexpr int32_t MinDelayChangeDirection = 8;
    static constexpr int32_t MaxDelayChangeDirection = 18;
};
