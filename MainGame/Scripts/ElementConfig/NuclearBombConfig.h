#pragma once

#include <cstdint>

struct NuclearBombConfig {
    static constexpr int32_t DelayFall = 2;
    static constexpr int32_t MinLifeTime = 200;
    static constexpr int32_t MaxLifeTime = 300;
    static constexpr int32_t TimeExplosion = 8;
};
