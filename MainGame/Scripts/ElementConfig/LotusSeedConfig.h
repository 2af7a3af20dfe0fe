/*
 * Constant fall and diagonal delays for a lotus seed, with bounds for its sprouting time.
 */
#pragma once

#include <cstdint>

struct LotusSeedConfig {
    static constexpr int32_t MinDelayFall = 0;
    static constexpr int32_t MaxDelayFall = 1;
    static constexpr int32_t DelayMoveDiagonal = 2;
    static constexpr int32_t MintimeSprout = 80;
    static constexpr int32_t MaxtimeSprout = 300;
};
