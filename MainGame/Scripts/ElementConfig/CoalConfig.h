#pragma once

#include <cstdint>

struct CoalConfig {
    static constexpr int32_t MinLifeTimeFire = 400;
    static constexpr int32_t MaxLifeTimeFire = 900;
    static constexpr int32_t MinTimeInject = 200;
    static constexpr int32_t MaxTimeInject = 400;
    static constexpr int32_t TemperatureStartFire = 900;
};
