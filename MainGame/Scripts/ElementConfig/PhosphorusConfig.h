#pragma once

#include <cstdint>

struct PhosphorusConfig {
    static constexpr int32_t MinDelayIgnite = 40;
    static constexpr int32_t MaxDelayIgnite = 120;
    // Beside a cold kind the ignition delay counts only on draws below this.
    static constexpr int32_t PercentIgniteCold = 20;
    static constexpr int32_t MinLifeTimeBurn = 120;
    static constexpr int32_t MaxLifeTimeBurn = 260;
    static constexpr int32_t TemperatureBurn = 1200;
    static constexpr int32_t MinDelayFlame = 2;
    static constexpr int32_t MaxDelayFlame = 5;
    // Per burning visit, each air neighbour: fire below this draw, vapour up to Fire + Smoke.
    static constexpr int32_t PercentSpawnFire = 55;
    static constexpr int32_t PercentSpawnSmoke = 30;
    // Chance that burnt-out phosphorus leaves ash rather than air.
    static constexpr int32_t PercentLeaveAsh = 25;
};
