#pragma once

#include <cstdint>

struct ThunderPointConfig {
    static constexpr int32_t MinLenght = 800;
    static constexpr int32_t MaxLenght = 1500;
    static constexpr int32_t MinBranch = 1;
    static constexpr int32_t MaxBranch = 4;
    static constexpr int32_t MinLenghtSpawnBranch1 = 30;
    static constexpr int32_t MaxLenghtSpawnBranch1 = 50;
    static constexpr int32_t MinLenghtSpawnBranch2 = 60;
    static constexpr int32_t MaxLenghtSpawnBranch2 = 110;
    static constexpr int32_t MinLenghtSpawnBranch3 = 140;
    static constexpr int32_t MaxLenghtSpawnBranch3 = 180;
    static constexpr int32_t MinLengthBranch = 30;
    static constexpr int32_t MaxLengthBranch = 150;
    // Percent bounds of the draw that picks a bolt step among the five of its direction
    // (straight on first, then the deviations).
    static constexpr int32_t Deviation1 = 30;
    static constexpr int32_t Deviation2 = 55;
    static constexpr int32_t Deviation3 = 80;
    static constexpr int32_t Deviation4 = 90;
};
