#pragma once

#include <cstdint>

struct RotConfig {
    static constexpr int32_t MinDelaySpread = 60;
    static constexpr int32_t MaxDelaySpread = 140;
    static constexpr int32_t MoistureFull = 12;
    static constexpr int32_t PercentSpread = 55;
    static constexpr int32_t MinLifeTime = 700;
    static constexpr int32_t MaxLifeTime = 1600;
    static constexpr int32_t MinDelaySpore = 90;
    static constexpr int32_t MaxDelaySpore = 200;
    static constexpr int32_t PercentSpore = 45;
    static constexpr int32_t MoistureSpore = 4;
    static constexpr int32_t PercentCureSalt = 10;
};
