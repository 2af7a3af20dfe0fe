#pragma once

#include <cstdint>

struct CandleWickConfig {
    // Visits a lit cell burns (para0).
    static constexpr int32_t MinLifeTimeFire = 10;
    static constexpr int32_t MaxLifeTimeFire = 30;
    // Visits between a lit cell's tries to light its neighbours (para1).
    static constexpr int32_t MinTimeInject = 10;
    static constexpr int32_t MaxTimeInject = 20;
    // A neighbour at least this hot lights the cell.
    static constexpr int32_t TemperatureStartFire = 100;
};
