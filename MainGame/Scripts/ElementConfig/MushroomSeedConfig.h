/*
 * Constant bounds for the time a mushroom seed takes to sprout.
 */
#pragma once

#include <cstdint>

struct MushroomSeedConfig {
    static constexpr int32_t MinTimeSprout = 60;
    static constexpr int32_t MaxTimeSprout = 160;
};
