#pragma once

#include <cstdint>

struct HyacinthConfig {
    static constexpr int32_t MinDelaySeed = 500;
    static constexpr int32_t MaxDelaySeed = 1100;
    // Chance, each time the seed delay runs out, of dropping a seed beside the base.
    static constexpr int32_t PercentSeed = 12;
    static constexpr int32_t MinLifeTime = 2600;
    static constexpr int32_t MaxLifeTime = 5200;
    static constexpr int32_t TimeWiltSalt = 90;
    static constexpr int32_t MinDelayFloat = 4;
    static constexpr int32_t MaxDelayFloat = 9;
    // The plant moved with its base: columns ±ScanRadius, up to ScanHeight rows.
    static constexpr int32_t ScanRadius = 5;
    static constexpr int32_t ScanHeight = 9;
};
