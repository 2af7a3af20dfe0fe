#pragma once

#include <cstdint>

struct GrenadeConfig {
    static constexpr int32_t DelayFall = 1;
    static constexpr int32_t DelayMoveDiagonal = 1;
    // Half-axes, in cells, of the oval the blast clears.
    static constexpr int32_t RangeDestroyX = 12;
    static constexpr int32_t RangeDestroyY = 9;
    static constexpr int32_t DelayExplosion = 80;
};
