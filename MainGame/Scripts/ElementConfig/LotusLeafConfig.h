#pragma once

#include <cstdint>

struct LotusLeafConfig {
    static constexpr int32_t MinDelayGrow = 12;
    static constexpr int32_t MaxDelayGrow = 18;
    // Cells in each row of the leaf, bottom row first; MaxLayer rows.
    static constexpr int32_t FlowerWidthLayer0 = 15;
    static constexpr int32_t FlowerWidthLayer1 = 21;
    static constexpr int32_t FlowerWidthLayer2 = 11;
    static constexpr int32_t MaxLayer = 3;
};
