/*
 * Gives the fall timers shared by sand, dryIce, phosphorus, quicklime, ironFilings, magnesium and
 * NaCl.
 */
#pragma once

#include <cstdint>

struct SandConfig {
    static constexpr int32_t MinDelayFall = 1;
    static constexpr int32_t MaxDelayFall = 2;
    static constexpr int32_t DelayMoveDiagonal = 1;
};
