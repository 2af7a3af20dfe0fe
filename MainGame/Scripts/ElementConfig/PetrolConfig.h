#pragma once

#include <cstdint>

struct PetrolConfig {
    static constexpr int32_t MinDelayFall = 1;
    static constexpr int32_t MaxDelayFall = 2;
    static constexpr int32_t MinDelayMoveCross = 1;
    static constexpr int32_t MaxDelayMoveCross = 2;
    static constexpr int32_t MinDelayMoveDiagonal = 2;
    static constexpr int32_t MaxDelayMoveDiagonal = 4;
    static constexpr int32_t MinLifetime = 100;
    static constexpr int32_t MaxLifetime = 300;
    // Petrol whose reset percent (para4) is below this throws a spark when fire touches it.
    static constexpr int32_t ProbabilitySpawnSpark = 8;
};
