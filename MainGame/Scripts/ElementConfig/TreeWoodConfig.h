/*
 * Gives treeWood the fire lifetime and inject time ranges drawn on reset, and a temperature for
 * catching fire.
 */
#pragma once

#include <cstdint>

struct TreeWoodConfig {
    static constexpr int32_t MinLifeTimeFire = 300;
    static constexpr int32_t MaxLifeTimeFire = 700;
    static constexpr int32_t MinTimeInject = 200;
    static constexpr int32_t MaxTimeInject = 400;
    static constexpr int32_t TemperatureStartFire = 1000;
};
