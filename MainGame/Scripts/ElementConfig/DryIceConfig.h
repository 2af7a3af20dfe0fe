#pragma once

#include <cstdint>

struct DryIceConfig {
    static constexpr int32_t MinDelaySublimate = 500;
    static constexpr int32_t MaxDelaySublimate = 1100;
    // How much faster the sublimation timer runs per visit beside something hot or burning,
    // and beside water (1 otherwise).
    static constexpr int32_t SublimateWarm = 10;
    static constexpr int32_t SublimateWater = 4;
    static constexpr int32_t PercentFreezeWater = 3;
    static constexpr int32_t PercentFogWater = 25;
};
