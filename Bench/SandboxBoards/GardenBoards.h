#pragma once

#include <cstdint>
#include <memory>

#include "Bench/SandboxBoards/SandboxBoards.h"

// Boards of the plant, creature and rot kinds, shared by their tests and benchmarks.

// The mixed board's share of these families: seeds and sprouts under the wooden beams, lotus
// seeds, fish and hyacinth seeds in the basin, ants on the floor, butterflies and spores in the
// air, rot on the beams, mushrooms on the floor.
void AddGardenKinds(GridBoard& board, int32_t w, int32_t h, BoardRandom& random);

// A garden: a soil bed with a brick-rimmed pond, seeds and young sprouts of every plant, lotus
// and hyacinth seeds and fish in the pond, ants on the soil, butterflies above, rotting wood,
// mushrooms and a little salt.
std::unique_ptr<SandboxBoard> MakeGardenBoard(SandboxBoardSize size, uint32_t seed = 1);
