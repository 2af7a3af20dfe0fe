/*
 * Constant thaw delay bounds for ice, the upper ten times the lower.
 */
#pragma once

#include <cstdint>

struct IceConfig {
    static constexpr int32_t MinDelayThaw = 50;
    static constexpr int32_t MaxDelayThaw = 500;
};
