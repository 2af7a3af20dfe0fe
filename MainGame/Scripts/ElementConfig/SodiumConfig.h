#pragma once

#include <cstdint>

struct SodiumConfig {
    static constexpr int32_t MinDelayFall = 1;
    static constexpr int32_t MaxDelayFall = 2;
    static constexpr int32_t DelayMoveDiagonal = 2;
    static constexpr int32_t MinDelayChangeDirection = 20;
    static constexpr int32_t MaxDelayChangeDirection = 60;
    static constexpr int32_t MinTimeFire = 500;
    static constexpr int32_t MaxTimeFire = 1200;
    static constexpr int32_t MinDelaySpawnNaOH = 20;
    static constexpr int32_t MaxDelaySpawnNaOH = 30;
    static constexpr int32_t MinDelayMoveInSurface = 2;
    static constexpr int32_t MaxDelayMoveInSurface = 3;
    static constexpr int32_t MinDelayFloating = 2;
    static constexpr int32_t MaxDelayFloating = 3;
    // Per thousand visits of a water (or NaOH) and an acid neighbour: it turns into methane.
    static constexpr int32_t PercentReactWater = 40;
    static constexpr int32_t PercentReactAcid = 70;
    // Chance that a methane neighbour catches fire (other gases: 50).
    static constexpr int32_t PercentIgniteMethane = 12;
    static constexpr int32_t MinDelayExplosion = 30;
    static constexpr int32_t MaxDelayExplosion = 90;
    // The blast disc; in it liquids boil, gases turn to sparks or fire by these chances.
    static constexpr int32_t ExplosionRadius = 5;
    static constexpr int32_t PercentBlastFire = 40;
    static constexpr int32_t PercentBlastSpark = 6;
    static constexpr int32_t PercentBlastLiquid = 8;
};
