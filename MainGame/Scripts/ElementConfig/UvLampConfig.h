#pragma once

#include <cstdint>

struct UvLampConfig {
    static constexpr int32_t MinDelayShine = 5;
    static constexpr int32_t MaxDelayShine = 10;
    static constexpr int32_t Radius = 8;
    static constexpr int32_t Charge = 120;
    static constexpr int32_t MinDelayPulse = 3;
    static constexpr int32_t MaxDelayPulse = 9;
    static constexpr int32_t MinLifeTime = 6;
    static constexpr int32_t MaxLifeTime = 12;
};
