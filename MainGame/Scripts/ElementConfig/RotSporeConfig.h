#pragma once

#include <cstdint>

struct RotSporeConfig {
    static constexpr int32_t MinDelayMove = 5;
    static constexpr int32_t MaxDelayMove = 12;
    static constexpr int32_t MinLifeTime = 900;
    static constexpr int32_t MaxLifeTime = 2000;
    // Chance that a spore touching something that rots turns it into rot.
    static constexpr int32_t PercentStick = 60;
    // A move goes up below PercentFloatUp, sideways below PercentDrift, else down.
    static constexpr int32_t PercentFloatUp = 35;
    static constexpr int32_t PercentDrift = 75;
};
