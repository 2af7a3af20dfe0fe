#pragma once

#include <cstdint>

struct SparkConfig {
    // Visits between the spark's steps (para0).
    static constexpr int32_t DelayFly = 0;
    static constexpr int32_t MinLifetime = 70;
    static constexpr int32_t MaxLifetime = 200;
    // Times the spark may break through wood or brick (para2).
    static constexpr int32_t MinBreak = 1;
    static constexpr int32_t MaxBreak = 9;
};
