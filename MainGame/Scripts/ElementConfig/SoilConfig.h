#pragma once

#include <cstdint>

struct SoilConfig {
    static constexpr int32_t MinDelayFall = 1;
    static constexpr int32_t MaxDelayFall = 2;
    static constexpr int32_t DelayMoveDiagonal = 1;
    static constexpr int32_t DelayInfilt = 80;
    static constexpr int32_t MaxInfilt = 2;
    static constexpr int32_t DelayMoveCross = 9;
};
