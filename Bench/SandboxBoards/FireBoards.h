#pragma once

#include <cstdint>
#include <memory>

#include "Bench/SandboxBoards/SandboxBoards.h"

// Boards of the fire, powder and explosive kinds, shared by their tests and benchmarks.

// Types the cell at (x, y) as bomb, meteor or nuclearBomb and gives it the first free object
// slot, as the placing tool does (kNoObjectSlot when all are taken); a meteor flies by the third
// of the board it is in. False when no slot was free.
bool PlaceSlotCell(GridBoard& board, int32_t x, int32_t y, ElementType kind);

// Frees the live slots whose cell a later step of a builder typed over, as the drawing tools
// free a slot before they paint over its cell.
void FreeCoveredSlots(GridBoard& board);

// The mixed board's share of these families: wood and coal beams, a candle, pockets of the
// reactive powders, tnt, grenades and a few bombs on the floor, a black hole and some antimatter.
void AddFireAndExplosiveKinds(GridBoard& board, int32_t w, int32_t h, BoardRandom& random);

// A forest of wood, treeWood and coal over a floor of gunpowder, fireworkPowder, coal and
// magnesium, set alight along the bottom, with sparks in the air.
std::unique_ptr<SandboxBoard> MakeFireStormBoard(SandboxBoardSize size, uint32_t seed = 1);

// The mixed board with a nuclear bomb resting on its floor that flashes on the next pass.
std::unique_ptr<SandboxBoard> MakeNuclearFlashBoard(SandboxBoardSize size, uint32_t seed = 1);
