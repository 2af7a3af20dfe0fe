#pragma once

#include <cstdint>

struct CandleWickConfig {
    static constexpr int32_t MinLifeTimeFire = 10;
    static constexpr int32_t MaxLifeTimeFire = 30;
    static constexpr int32_t MinTimeInject = 10;
    static constexpr int32_t MaxTimeInject = 20;
    static constexpr int32_t TemperatureStartFire = 100;
};
