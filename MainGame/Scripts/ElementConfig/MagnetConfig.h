#pragma once

#include <cstdint>

struct MagnetConfig {
    static constexpr int32_t Radius = 7;
    static constexpr int32_t MinDelayPull = 2;
    static constexpr int32_t MaxDelayPull = 5;
    static constexpr int32_t PercentPull = 70;
    static constexpr int32_t TimeMagnetized = 12;
};
