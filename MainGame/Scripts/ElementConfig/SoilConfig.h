#pragma once

#include <cstdint>

struct SoilConfig {
    static constexpr int32_t MinDelayFall = 1;
    static constexpr int32_t MaxDelayFall = 2;
    static constexpr int32_t DelayMoveDiagonal = 1;
    // Visits between two drinks of a water neighbour (para2).
    static constexpr int32_t DelayInfilt = 80;
    // Not read: wetness stops at 2, the last shade of the soil palette.
    static constexpr int32_t MaxInfilt = 2;
    // Visits between wet soil's seeps along the row below (para4).
    static constexpr int32_t DelayMoveCross = 9;
};
