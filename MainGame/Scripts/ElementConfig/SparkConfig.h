#pragma once

#include <cstdint>

struct SparkConfig {
    static constexpr int32_t DelayFly = 0;
    static constexpr int32_t MinLifetime = 70;
    static constexpr int32_t MaxLifetime = 200;
    static constexpr int32_t MinBreak = 1;
    static constexpr int32_t MaxBreak = 9;
};
