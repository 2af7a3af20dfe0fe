#pragma once

#include <cstdint>
#include <memory>

#include "Bench/SandboxBoards/SandboxBoards.h"

// Boards of the metal and pump families, shared by their tests and benchmarks.

// The mixed board's share of these families: a metal bar with salt and a fire pump beside it,
// rust, a magnet among iron filings, Sodium grains over the water basin, a fluorite row with
// uvLamps, a row of the thirteen matter pumps, a lightning pump and a few lightning seeds.
void AddMetalPumpKinds(GridBoard& board, int32_t w, int32_t h, BoardRandom& random);

// Air over a floor of sand and brick, with neon and Nitrogen clouds that stop bolts.
std::unique_ptr<SandboxBoard> MakeBoltBoard(SandboxBoardSize size, uint32_t seed = 1);

// Types `count` lightning seeds on air cells of the upper half, as the lightning tool does; run
// before each pass, the board has that many bolts at once.
void SeedBolts(GridBoard& board, BoardRandom& random, int32_t count = 10);
