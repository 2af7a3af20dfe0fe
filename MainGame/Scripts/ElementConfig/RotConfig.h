#pragma once

#include <cstdint>

struct RotConfig {
    static constexpr int32_t MinDelaySpread = 60;
    static constexpr int32_t MaxDelaySpread = 140;
    // The moisture (para2) of a rot cell when typed and whenever water touches it.
    static constexpr int32_t MoistureFull = 12;
    static constexpr int32_t PercentSpread = 55;
    static constexpr int32_t MinLifeTime = 700;
    static constexpr int32_t MaxLifeTime = 1600;
    static constexpr int32_t MinDelaySpore = 90;
    static constexpr int32_t MaxDelaySpore = 200;
    static constexpr int32_t PercentSpore = 45;
    // The moisture of a rot cell started by a spore that sticks.
    static constexpr int32_t MoistureSpore = 4;
    // The chance per salt neighbour and visit that the rot is cured.
    static constexpr int32_t PercentCureSalt = 10;
};
