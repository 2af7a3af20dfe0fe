#pragma once

#include <cstdint>

struct AntimatterConfig {
    static constexpr int32_t MinLifeTime = 400;
    static constexpr int32_t MaxLifeTime = 900;
    static constexpr int32_t MinDelayPulse = 3;
    static constexpr int32_t MaxDelayPulse = 9;
    // Chance that each air cell around an annihilation catches fire.
    static constexpr int32_t PercentFlash = 30;
};
