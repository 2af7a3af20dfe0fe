#pragma once

#include <cstdint>

struct LavaConfig {
    static constexpr int32_t MinDelayFall = 1;
    static constexpr int32_t MaxDelayFall = 3;
    static constexpr int32_t MinDelayMoveCross = 5;
    static constexpr int32_t MaxDelayMoveCross = 11;
    static constexpr int32_t MinDelayMoveDiagonal = 6;
    static constexpr int32_t MaxDelayMoveDiagonal = 9;
    // Lava cools through three states, each with its temperature and the time it stays there
    // (para3 … para5) before it moves on to the next.
    static constexpr int32_t TemperatureState1 = 1700;
    static constexpr int32_t MinTimeInState1 = 600;
    static constexpr int32_t MaxTimeInState1 = 900;
    static constexpr int32_t TemperatureState2 = 1500;
    static constexpr int32_t MinTimeInState2 = 800;
    static constexpr int32_t MaxTimeInState2 = 1100;
    static constexpr int32_t TemperatureState3 = 1300;
    static constexpr int32_t MinTimeInState3 = 700;
    static constexpr int32_t MaxTimeInState3 = 1000;
};
