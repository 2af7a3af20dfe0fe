#pragma once

#include <cstdint>

struct SproutLotusConfig {
    static constexpr int32_t MinDelayGrow = 50;
    static constexpr int32_t MaxDelayGrow = 80;
    // Cells the stem grows once it has reached the surface (para1).
    static constexpr int32_t MinLenghtTrunkAboveWater = 5;
    static constexpr int32_t MaxLenghtTrunkAboveWater = 35;
};
