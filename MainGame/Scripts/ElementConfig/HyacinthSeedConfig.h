/*
 * Constant bounds for a hyacinth seed's move delay and its sprouting time.
 */
#pragma once

#include <cstdint>

struct HyacinthSeedConfig {
    static constexpr int32_t MinDelayMove = 0;
    static constexpr int32_t MaxDelayMove = 1;
    static constexpr int32_t MinTimeSprout = 220;
    static constexpr int32_t MaxTimeSprout = 480;
};
