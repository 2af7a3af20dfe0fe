#pragma once

#include <cstdint>

struct MeteorConfig {
    static constexpr int32_t DelayFall = 1;
    // Half-sides, in cells, of the square the impact clears.
    static constexpr int32_t RangeDestroyX = 10;
    static constexpr int32_t RangeDestroyY = 10;
    // How far up and right of the meteor the impact square is centred, in cells.
    static constexpr int32_t radiusLength = 2;
    // The most cells a meteor digs through (para2) before it explodes in flight.
    static constexpr int32_t maxLengthStopFly = 15;
};
