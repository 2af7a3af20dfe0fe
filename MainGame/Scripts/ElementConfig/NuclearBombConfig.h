#pragma once

#include <cstdint>

struct NuclearBombConfig {
    static constexpr int32_t DelayFall = 2;
    // Fuse: visits until the bomb flashes, falling or not (para2).
    static constexpr int32_t MinLifeTime = 200;
    static constexpr int32_t MaxLifeTime = 300;
    // Visits every cell of the board stays a flash cell.
    static constexpr int32_t TimeExplosion = 8;
};
