#pragma once

#include <cstdint>

struct AcidgasConfig {
    static constexpr int32_t MinDelayFlyUp = 2;
    static constexpr int32_t MaxDelayFlyUp = 5;
    static constexpr int32_t MinDelayCross = 15;
    static constexpr int32_t MaxDelayCross = 22;
    // Visits until the gas condenses back into acid (para2).
    static constexpr int32_t MinLifetime = 1000;
    static constexpr int32_t MaxLifetime = 3000;
    // Not read: condensing is timed by the lifetime above.
    static constexpr int32_t MintimeCondenses = 1000;
    static constexpr int32_t MaxtimeCondenses = 2000;
};
