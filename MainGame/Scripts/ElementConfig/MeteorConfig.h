#pragma once

#include <cstdint>

struct MeteorConfig {
    static constexpr int32_t DelayFall = 1;
    static constexpr int32_t RangeDestroyX = 10;
    static constexpr int32_t RangeDestroyY = 10;
    static constexpr int32_t radiusLength = 2;
    static constexpr int32_t maxLengthStopFly = 15;
};
