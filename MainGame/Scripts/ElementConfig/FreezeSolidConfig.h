/*
 * Constant bounds for freezing and melting, the melt delay being far longer, plus a temperature.
 */
#pragma once

#include <cstdint>

struct FreezeSolidConfig {
    static constexpr int32_t MinDelayFreeze = 15;
    static constexpr int32_t MaxDelayFreeze = 60;
    static constexpr int32_t MinDelayMelt = 1300;
    static constexpr int32_t MaxDelayMelt = 1800;
    /* Lower than absolute zero on the Celsius scale, so a game value, not a physical one. */
    static constexpr int32_t FreezeTemperature = -2000;
};
