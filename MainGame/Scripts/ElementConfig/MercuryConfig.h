#pragma once

#include <cstdint>

struct MercuryConfig {
    static constexpr int32_t MinDelayFall = 0;
    static constexpr int32_t MaxDelayFall = 1;
    static constexpr int32_t MinDelayMoveCross = 0;
    static constexpr int32_t MaxDelayMoveCross = 1;
    static constexpr int32_t MinDelayMoveDiagonal = 1;
    static constexpr int32_t MaxDelayMoveDiagonal = 3;
    static constexpr int32_t TemperatureBoil = 357;
    static constexpr int32_t MinDelayBoil = 20;
    static constexpr int32_t MaxDelayBoil = 60;
    static constexpr int32_t MinDelayAmalgam = 250;
    static constexpr int32_t MaxDelayAmalgam = 600;
    // Visits a charged cell stays charged (para3).
    static constexpr int32_t MinTimeCharge = 3;
    static constexpr int32_t MaxTimeCharge = 5;
    // Chance per charged visit of a spark in a drawn air neighbour.
    static constexpr int32_t PercentSpawnSpark = 6;
    // Chance per visit that an ant, fish or butterfly neighbour dies.
    static constexpr int32_t PercentPoison = 8;
};
