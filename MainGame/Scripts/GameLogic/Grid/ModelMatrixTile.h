#pragma once

#include <cstdint>
#include <vector>

#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"

// The board as a save slot holds it: its size and every cell that is not air, in board index
// order (row 0 first, each row from x = 0 up).
struct ModelMatrixTile {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<BaseElement> tiles;

    // Replaces the contents with the non-air cells of a board. Reuses the tile storage.
    void CollectFrom(const BaseElement* arrayTiles, int32_t gridWidth, int32_t gridHeight);
};
