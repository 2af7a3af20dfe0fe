/*
 * Bounds the random spawn delay that a pumpWater element gets on reset.
 */
#pragma once

#include <cstdint>

struct PumpWaterConfig {
    static constexpr int32_t MinDelaySpawn = 15;
    static constexpr int32_t MaxDelaySpawn = 35;
};
