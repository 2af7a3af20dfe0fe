/*
 * Constant fall delay bounds for gunpowder and one fixed diagonal delay.
 */
#pragma once

#include <cstdint>

struct GunpowderConfig {
    static constexpr int32_t MinDelayFall = 1;
    static constexpr int32_t MaxDelayFall = 2;
    static constexpr int32_t DelayMoveDiagonal = 3;
};
