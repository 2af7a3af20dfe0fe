/*
 * Holds a wide spawn delay range, its maximum six times its minimum.
 */
#pragma once

#include <cstdint>

struct PumpThunderConfig {
    static constexpr int32_t MinDelaySpawn = 100;
    static constexpr int32_t MaxDelaySpawn = 600;
};
