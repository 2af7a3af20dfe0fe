#pragma once

#include <cstdint>

struct CoalConfig {
    // Visits a lit cell burns (para0).
    static constexpr int32_t MinLifeTimeFire = 400;
    static constexpr int32_t MaxLifeTimeFire = 900;
    // Visits between a lit cell's tries to light its neighbours (para1).
    static constexpr int32_t MinTimeInject = 200;
    static constexpr int32_t MaxTimeInject = 400;
    // A neighbour at least this hot lights the cell.
    static constexpr int32_t TemperatureStartFire = 900;
};
