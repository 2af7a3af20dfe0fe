/*
 * Bounds the random spawn delay that a pumpFireworkPowder element gets on reset.
 */
#pragma once

#include <cstdint>

struct PumpFireworkPowderConfig {
    static constexpr int32_t MinDelaySpawn = 20;
    static constexpr int32_t MaxDelaySpawn = 65;
};
