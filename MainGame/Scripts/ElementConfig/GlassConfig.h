/*
 * Constant melting temperature for glass and bounds for its melting delay.
 */
#pragma once

#include <cstdint>

struct GlassConfig {
    static constexpr int32_t TemperatureMelt = 1490;
    static constexpr int32_t MinDelayMelting = 20;
    static constexpr int32_t MaxDelayMelting = 40;
};
