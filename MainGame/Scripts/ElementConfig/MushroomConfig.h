#pragma once

#include <cstdint>

struct MushroomConfig {
    static constexpr int32_t MinDelaySpore = 400;
    static constexpr int32_t MaxDelaySpore = 900;
    // Chance of a spore each time the spore delay runs out.
    static constexpr int32_t PercentSpore = 35;
    static constexpr int32_t MinLifeTime = 2200;
    static constexpr int32_t MaxLifeTime = 4200;
};
