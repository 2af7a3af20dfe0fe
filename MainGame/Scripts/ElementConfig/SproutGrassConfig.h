/*
 * Bounds the growth delay and blade length drawn when a sproutGrass element is reset.
 */
#pragma once

#include <cstdint>

struct SproutGrassConfig {
    static constexpr int32_t MinDelayGrow = 90;
    static constexpr int32_t MaxDelayGrow = 120;
    // Cells the blade grows (para1).
    static constexpr int32_t MinLenght = 8;
    static constexpr int32_t MaxLenght = 14;
};
