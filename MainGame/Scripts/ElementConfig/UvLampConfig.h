#pragma once

#include <cstdint>

struct UvLampConfig {
    static constexpr int32_t MinDelayShine = 5;
    static constexpr int32_t MaxDelayShine = 10;
    // Fluorite within this disc and in a clear line is charged to Charge.
    static constexpr int32_t Radius = 8;
    static constexpr int32_t Charge = 120;
    static constexpr int32_t MinDelayPulse = 3;
    static constexpr int32_t MaxDelayPulse = 9;
    // Visits the lamp shines before it goes out (para2).
    static constexpr int32_t MinLifeTime = 6;
    static constexpr int32_t MaxLifeTime = 12;
};
