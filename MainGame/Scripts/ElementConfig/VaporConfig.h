#pragma once

#include <cstdint>

struct VaporConfig {
    static constexpr int32_t MinDelayFlyUp = 2;
    static constexpr int32_t MaxDelayFlyUp = 5;
    static constexpr int32_t MinDelayCross = 9;
    static constexpr int32_t MaxDelayCross = 12;
    // Visits until the vapour condenses into water (para2).
    static constexpr int32_t MinLifetime = 300;
    static constexpr int32_t MaxLifetime = 1600;
    // Not read: condensing is timed by the lifetime above.
    static constexpr int32_t MintimeCondenses = 1000;
    static constexpr int32_t MaxtimeCondenses = 2000;
};
