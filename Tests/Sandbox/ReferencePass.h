#pragma once

#include <cstdint>
#include <vector>

#include "MainGame/Scripts/GameLogic/Grid/GridBoard.h"

// The simulation pass read literally: the plain visit loop and toolkit, with no shortcuts, used
// to check the optimised pass bit for bit. Kinds with a literal rule here run it; every other
// kind runs the optimised rule from the pass's table.
void RunReferencePass(GridBoard& board, int32_t rdNumber);
