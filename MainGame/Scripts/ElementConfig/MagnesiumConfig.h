#pragma once

#include <cstdint>

struct MagnesiumConfig {
    static constexpr int32_t TemperatureIgnite = 1200;
    static constexpr int32_t TemperatureBurn = 2400;
    static constexpr int32_t MinTimeIgnite = 40;
    static constexpr int32_t MaxTimeIgnite = 90;
    static constexpr int32_t MinLifeBurn = 150;
    static constexpr int32_t MaxLifeBurn = 260;
    // Burning magnesium: burn time taken off per water neighbour it boils, and ignition time
    // taken off each unlit magnesium neighbour per visit.
    static constexpr int32_t SpeedUpWater = 3;
    static constexpr int32_t SpeedUpChain = 25;
    static constexpr int32_t PercentSpawnFlame = 22;
    static constexpr int32_t RadiusShine = 5;
    // The charge (para1) burning magnesium gives a fluorite neighbour.
    static constexpr int32_t ChargeFluorite = 120;
    static constexpr int32_t MinDelayShine = 6;
    static constexpr int32_t MaxDelayShine = 14;
};
