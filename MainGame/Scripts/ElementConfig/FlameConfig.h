#pragma once

#include <cstdint>

struct FlameConfig {
    static constexpr int32_t MinLifeTime = 20;
    static constexpr int32_t MaxLifeTime = 40;
    static constexpr int32_t MinDelayFlyUp = 1;
    static constexpr int32_t MaxDelayFlyUp = 4;
    // The flame's own temperature (its base value).
    static constexpr int32_t Temperature = 2200;
};
