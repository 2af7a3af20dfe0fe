#pragma once

#include <cstdint>
#include <memory>

#include "Bench/SandboxBoards/SandboxBoards.h"

// Boards of the liquid, gas, molten and hot-and-cold kinds, shared by their tests and benchmarks.

// The mixed board's share of these families: drops of petrol, acid, NaOH and mercury over the
// water basin, lava, ice, glass and snow on the platforms, a few drops of liquid nitrogen, and
// acid gas, Nitrogen and mercury vapor among the gases.
void AddLiquidGasKinds(GridBoard& board, int32_t w, int32_t h, BoardRandom& random);

// Every cell water.
std::unique_ptr<SandboxBoard> MakeFullWaterBoard(SandboxBoardSize size, uint32_t seed = 1);

// Hot beside cold: lava pools and liquid nitrogen poured beside ice walls, glass panes, snow and
// water, mercury in the troughs, vapor, methane and carbon dioxide above.
std::unique_ptr<SandboxBoard> MakeHotAndColdBoard(SandboxBoardSize size, uint32_t seed = 1);
