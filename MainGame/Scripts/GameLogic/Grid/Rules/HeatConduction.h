#pragma once

#include <cstdint>

// How metal and glass take heat from their ring: a fire neighbour sets them to `kFireHeat`; a
// neighbour hotter than they are and than `kWarmNeighbour` passes on its temperature less
// `kNeighbourLoss` (metal) or `kGlassNeighbourLoss` (glass); above `kCoolingFrom` they lose
// `kCoolingStep` a visit.
namespace HeatConduction {

constexpr int32_t kFireHeat = 1450;
constexpr int32_t kWarmNeighbour = 50;
constexpr int32_t kNeighbourLoss = 10;
constexpr int32_t kGlassNeighbourLoss = 5;
constexpr int32_t kCoolingFrom = 101;
constexpr int32_t kCoolingStep = 5;

} // namespace HeatConduction
