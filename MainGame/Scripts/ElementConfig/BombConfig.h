#pragma once

#include <cstdint>

struct BombConfig {
    static constexpr int32_t DelayFall = 1;
    // Half-axes, in cells, of the oval the blast clears.
    static constexpr int32_t RangeDestroyX = 25;
    static constexpr int32_t RangeDestroyY = 15;
};
