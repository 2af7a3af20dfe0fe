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
    static constexpr int32_t PercentCondenseCold = 12;
    static constexpr int32_t PercentPoison = 12;
};
