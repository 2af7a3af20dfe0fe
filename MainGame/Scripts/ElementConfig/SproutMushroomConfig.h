#pragma once

#include <cstdint>

struct SproutMushroomConfig {
    static constexpr int32_t MinDelayGrow = 25;
    static constexpr int32_t MaxDelayGrow = 45;
    // Rows the stalk grows (para1); the cap's half-width (para2) below.
    static constexpr int32_t MinHeight = 3;
    static constexpr int32_t MaxHeight = 7;
    static constexpr int32_t MinCapWidth = 2;
    static constexpr int32_t MaxCapWidth = 5;
};
