/*
 * Compile-time Min and Max bounds for an acid cell's movement, diffusing, corroding and
 * vaporizing. Falling and moving across have the shortest delays, 0 to 1, and corroding the
 * longest, 50 to 80.
 */
#pragma once

#include <cstdint>

struct AcidConfig {
    static constexpr int32_t MinDelayFall = 0;
    static constexpr int32_t MaxDelayFall = 1;
    static constexpr int32_t MinDelayMoveCross = 0;
    static constexpr int32_t MaxDelayMoveCross = 1;
    static constexpr int32_t MinDelayMoveDiagonal = 2;
    static constexpr int32_t MaxDelayMoveDiagonal = 5;
    // Corrosions one acid cell makes before it is used up (para4).
    static constexpr int32_t MinCorrode = 3;
    static constexpr int32_t MaxCorrode = 15;
    static constexpr int32_t MinDelayDiffuse = 25;
    static constexpr int32_t MaxDelayDiffuse = 30;
    static constexpr int32_t MinDelayCorrode = 50;
    static constexpr int32_t MaxDelayCorrode = 80;
    // The widest spread of these delays, its upper bound twelve times the lower.
    static constexpr int32_t MinDelayVaporize = 5;
    static constexpr int32_t MaxDelayVaporize = 60;
};
