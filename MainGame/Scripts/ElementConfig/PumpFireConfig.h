/*
 * Bounds the random spawn delay that a pumpFire element gets on reset.
 */
#pragma once

#include <cstdint>

struct PumpFireConfig {
    static constexpr int32_t MinDelaySpawn = 10;
    static constexpr int32_t MaxDelaySpawn = 20;
};
