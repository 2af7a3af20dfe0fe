/*
 * Constant delay bounds for NaOH's movement and diffusing. The values equal those in AcidConfig
 * but are separate constants, so changing one leaves the other alone.
 */
#pragma once

#include <cstdint>

struct NaOHConfig {
    static constexpr int32_t MinDelayFall = 0;
    static constexpr int32_t MaxDelayFall = 1;
    static constexpr int32_t MinDelayMoveCross = 0;
    static constexpr int32_t MaxDelayMoveCross = 1;
    static constexpr int32_t MinDelayMoveDiagonal = 2;
    static constexpr int32_t MaxDelayMoveDiagonal = 5;
    static constexpr int32_t MinDelayDiffuse = 25;
    static constexpr int32_t MaxDelayDiffuse = 30;
};
