/*
 * Constant bounds for a fire cell's lifetime and its rising delay.
 */
#pragma once

#include <cstdint>

struct FireConfig {
    static constexpr int32_t MinLifeTime = 20;
    static constexpr int32_t MaxLifeTime = 40;
    static constexpr int32_t MinDelayFlyUp = 1;
    static constexpr int32_t MaxDelayFlyUp = 4;
};
