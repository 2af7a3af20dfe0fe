#pragma once

#include <cstdint>

struct MagnetConfig {
    // Iron filings within this disc are magnetised (para2 = TimeMagnetized).
    static constexpr int32_t Radius = 7;
    static constexpr int32_t MinDelayPull = 2;
    static constexpr int32_t MaxDelayPull = 5;
    // Chance that a magnetised filing is pulled one cell nearer.
    static constexpr int32_t PercentPull = 70;
    static constexpr int32_t TimeMagnetized = 12;
};
