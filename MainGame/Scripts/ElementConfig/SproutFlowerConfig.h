#pragma once

#include <cstdint>

struct SproutFlowerConfig {
    static constexpr int32_t MinDelayGrow = 90;
    static constexpr int32_t MaxDelayGrow = 120;
    // Cells the stem grows before its blossom (para1).
    static constexpr int32_t MinLenghtTrunk = 13;
    static constexpr int32_t MaxLenghtTrunk = 20;
};
