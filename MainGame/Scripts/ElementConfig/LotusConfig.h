/*
 * Constant growth delay bounds and row widths that together give the outline of a lotus blossom.
 */
#pragma once

#include <cstdint>

struct LotusConfig {
    static constexpr int32_t MinDelayGrow = 15;
    static constexpr int32_t MaxDelayGrow = 20;
    // Cells in each row of the blossom, bottom row first; MaxLayer rows.
    static constexpr int32_t FlowerWidthLayer0 = 5;
    static constexpr int32_t FlowerWidthLayer1 = 9;
    static constexpr int32_t FlowerWidthLayer2 = 13;
    static constexpr int32_t FlowerWidthLayer3 = 15;
    static constexpr int32_t FlowerWidthLayer4 = 17;
    static constexpr int32_t FlowerWidthLayer5 = 17;
    static constexpr int32_t FlowerWidthLayer6 = 11;
    static constexpr int32_t FlowerWidthLayer7 = 11;
    static constexpr int32_t FlowerWidthLayer8 = 1;
    // Has to match the number of width constants: layers 0 to 8 make 9 rows, 99 cells in all. Each
    // width is odd, so a row can centre on one column.
    static constexpr int32_t MaxLayer = 9;
};
