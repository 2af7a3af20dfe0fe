/*
 * Constant bounds for the delay before metal rusts.
 */
#pragma once

#include <cstdint>

struct MetalConfig {
    static constexpr int32_t MinDelayRust = 400;
    static constexpr int32_t MaxDelayRust = 900;
};
