#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"
#include "MainGame/Scripts/GameLogic/Grid/ModelMatrixTile.h"

class GridBoard;

// Replaces the live board by a slot's data text, on a worker while the main thread waits.
// The whole text is parsed and checked before the board is touched: a text that is refused
// leaves the board and its object slots exactly as they were.
struct LoadJob {
    BaseElement* arrayTiles = nullptr;
    int32_t grid_width = 0;
    int32_t grid_height = 0;
    Color32 colorAir{}; // the first colour of the air palette
    bool* indexObjectScreens = nullptr; // kObjectSlotCount live flags
    int32_t* posXobjects = nullptr;
    int32_t* posYobjects = nullptr;
    std::string_view resultJobLoad;
    ModelMatrixTile* model = nullptr; // the parsed board
    std::string error;                // why Parse refused the text
    int32_t objectSlotsTaken = 0;     // slots Apply gave to loaded bomb, meteor and nuclearBomb cells

    // Takes writable access to the board's cells (so its cell summaries are rebuilt before the
    // next pass). The board must have been created: colorAir comes from its air palette.
    static LoadJob For(GridBoard& board, std::string_view text, ModelMatrixTile& model);

    // Reads and checks the text into `model`; touches nothing else.
    bool Parse();
    // Every cell to air (kind, colour and air base values; position, rdSeed, para fields and
    // paraConductivity kept), then each parsed tile on the board replaces its cell whole, a
    // later one for the same cell winning; tiles off the board are skipped. Every object slot
    // is freed, and each bomb, meteor and nuclearBomb cell now on the board takes a fresh one in
    // board order (kNoObjectSlot in para1 once all are taken), so no slot outlives its cell and
    // no para1 points outside the slots.
    void Apply();
    bool Execute()
    {
        if (!Parse()) {
            return false;
        }
        Apply();
        return true;
    }
};
