/*
 * Takes a compact snapshot of a board by walking its cells twice, once to count those worth
 * keeping and once to copy them.
 */
#include "MainGame/Scripts/GameLogic/Grid/ModelMatrixTile.h"

#include <cstddef>

void ModelMatrixTile::CollectFrom(const BaseElement* arrayTiles, int32_t gridWidth, int32_t gridHeight)
{
    width = gridWidth;
    height = gridHeight;
    tiles.clear();
    // A zero or negative size gives a count of 0, so no cell is read and the list ends empty.
    const size_t count = gridWidth > 0 && gridHeight > 0
        ? static_cast<size_t>(gridWidth) * static_cast<size_t>(gridHeight)
        : 0;
    // Count first so that the copy is allocated once, at its exact size.
    size_t nonAir = 0;
    for (size_t i = 0; i < count; ++i) {
        nonAir += arrayTiles[i].elementType != ElementType::air;
    }
    tiles.reserve(nonAir);
    for (size_t i = 0; i < count; ++i) {
        if (arrayTiles[i].elementType != ElementType::air) {
            tiles.push_back(arrayTiles[i]);
        }
    }
}
