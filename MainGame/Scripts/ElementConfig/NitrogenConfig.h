/*
 * Constant bounds for nitrogen's movement delays and glow time. The bounds for moving across are
 * twice those for rising, and the diagonal ones three times.
 */
#pragma once

#include <cstdint>

struct NitrogenConfig {
    static constexpr int32_t MinDelayFlyUp = 2;
    static constexpr int32_t MaxDelayFlyUp = 4;
    static constexpr int32_t MinDelayCross = 4;
    static constexpr int32_t MaxDelayCross = 8;
    static constexpr int32_t MinDelayDiagonal = 6;
    static constexpr int32_t MaxDelayDiagonal = 12;
    // Visits a lit cell glows (para3).
    static constexpr int32_t MinTimeLight = 3;
    static constexpr int32_t MaxTimeLight = 4;
};
