#pragma once

#include <cstdint>
#include <string>

#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"
#include "MainGame/Scripts/GameLogic/Grid/ModelMatrixTile.h"

class GridBoard;

// Turns the board into the slot's data text on a worker; the main thread waits for it. The two
// steps run apart when a save must hold the board as it was when the player asked.
struct SaveJob {
    const BaseElement* arrayTiles = nullptr;
    int32_t grid_width = 0;
    int32_t grid_height = 0;
    int32_t _slot = 0; // the caller's; the job does not use it
    ModelMatrixTile* model = nullptr;
    std::string* resultJobSave = nullptr;

    static SaveJob For(const GridBoard& board, int32_t slot, ModelMatrixTile& model, std::string& text);

    void Collect() { model->CollectFrom(arrayTiles, grid_width, grid_height); }
    void WriteText() const;
    void Execute()
    {
        Collect();
        WriteText();
    }
};
