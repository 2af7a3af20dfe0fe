#pragma once

#include <cstdint>

struct FluoriteConfig {
    static constexpr int32_t MaxCharge = 120;
    // The least charge (para1) beside a charging kind, and how much less a fluorite passes on
    // to a fluorite neighbour.
    static constexpr int32_t ChargeSpark = 72;
    static constexpr int32_t ChargeNeighbour = 10;
    static constexpr int32_t MinDelaySpread = 3;
    static constexpr int32_t MaxDelaySpread = 7;
    static constexpr int32_t TemperatureMelt = 800;
};
