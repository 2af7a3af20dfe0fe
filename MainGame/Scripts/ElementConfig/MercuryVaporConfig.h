#pragma once

#include <cstdint>

struct MercuryVaporConfig {
    static constexpr int32_t MinDelayFlyUp = 1;
    static constexpr int32_t MaxDelayFlyUp = 3;
    static constexpr int32_t MinDelayCross = 3;
    static constexpr int32_t MaxDelayCross = 6;
    static constexpr int32_t MinDelayDiagonal = 4;
    static constexpr int32_t MaxDelayDiagonal = 9;
    static constexpr int32_t MinLifeTime = 600;
    static constexpr int32_t MaxLifeTime = 1400;
    // Chance per visit beside a cold kind of condensing at once.
    static constexpr int32_t PercentCondenseCold = 12;
    // Chance per visit that an ant, fish or butterfly neighbour dies.
    static constexpr int32_t PercentPoison = 12;
};
