/*
 * Bounds the random spawn delay that a pumpSoil element gets on reset.
 */
#pragma once

#include <cstdint>

struct PumpSoilConfig {
    static constexpr int32_t MinDelaySpawn = 20;
    static constexpr int32_t MaxDelaySpawn = 70;
};
