/*
 * Constant bounds for the delay before salt dissolves.
 */
#pragma once

#include <cstdint>

struct NaClConfig {
    static constexpr int32_t MinDelayDissolve = 150;
    static constexpr int32_t MaxDelayDissolve = 400;
};
