#pragma once

#include <cstdint>

struct SproutLianaConfig {
    static constexpr int32_t MinDelayGrow = 50;
    static constexpr int32_t MaxDelayGrow = 80;
    // Cells the vine grows (para1).
    static constexpr int32_t MinLenght = 300;
    static constexpr int32_t MaxLenght = 500;
    // Cells grown between two branches (para2).
    static constexpr int32_t MinLenghSpawnBranch = 10;
    static constexpr int32_t MaxLenghSpawnBranch = 30;
    // Branches it may put out (para3).
    static constexpr int32_t MinBranch = 9;
    static constexpr int32_t MaxBranch = 15;
};
