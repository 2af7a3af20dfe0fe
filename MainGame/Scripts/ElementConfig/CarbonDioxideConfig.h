#pragma once

#include <cstdint>

struct CarbonDioxideConfig {
    static constexpr int32_t MinDelayFall = 1;
    static constexpr int32_t MaxDelayFall = 3;
    static constexpr int32_t MinDelaySpread = 2;
    static constexpr int32_t MaxDelaySpread = 5;
    static constexpr int32_t MinLifeTime = 1500;
    static constexpr int32_t MaxLifeTime = 3000;
    // Chance per visit that a fire or flame neighbour is put out.
    static constexpr int32_t PercentSmother = 60;
    // Chance per visit that an ant, fish or butterfly neighbour dies.
    static constexpr int32_t PercentChoke = 4;
};
