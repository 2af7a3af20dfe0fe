/*
 * Bounds the random spawn delay that a pumpLava element gets on reset.
 */
#pragma once

#include <cstdint>

struct PumpLavaConfig {
    static constexpr int32_t MinDelaySpawn = 15;
    static constexpr int32_t MaxDelaySpawn = 60;
};
