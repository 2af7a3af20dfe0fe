#pragma once

#include <cstdint>

struct QuicklimeConfig {
    static constexpr int32_t MinDelayReact = 150;
    static constexpr int32_t MaxDelayReact = 320;
    static constexpr int32_t TemperatureReact = 400;
    static constexpr int32_t TemperatureFlood = 90;
    // With fewer water neighbours than this the lime heats and reacts; with more it is flooded.
    static constexpr int32_t WaterCountFlood = 5;
    static constexpr int32_t PercentBoilWater = 20;
    static constexpr int32_t PercentIgnite = 8;
};
