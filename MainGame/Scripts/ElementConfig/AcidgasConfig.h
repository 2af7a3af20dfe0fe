#pragma once

#include <cstdint>

struct AcidgasConfig {
    static constexpr int32_t MinDelayFlyUp = 2;
    static constexpr int32_t MaxDelayFlyUp = 5;
    static constexpr int32_t MinDelayCross = 15;
    static constexpr int32_t MaxDelayCross = 22;
    static constexpr int32_t MinLifetime = 1000;
    static constexpr int32_t MaxLifetime = 3000;
    static constexpr int32_t MintimeCondenses = 1000;
    static constexpr int32_t MaxtimeCondenses = 2000;
};
