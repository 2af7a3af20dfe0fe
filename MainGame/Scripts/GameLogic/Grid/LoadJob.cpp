/*
 * Swaps a saved board in for the live one in two phases. For gathers raw pointers into the board,
 * Parse fills the model from the text, and Apply writes the model into the cells and hands out the
 * object slots again. Apply reads whatever the model holds, so it may run only after Parse has
 * succeeded, which is the order Execute keeps.
 */
#include "MainGame/Scripts/GameLogic/Grid/LoadJob.h"

#include <stdexcept>

#include "MainGame/Scripts/GameLogic/Grid/BoardSaveFormat.h"
#include "MainGame/Scripts/GameLogic/Grid/GridBoard.h"

LoadJob LoadJob::For(GridBoard& board, std::string_view text, ModelMatrixTile& model)
{
    const std::vector<Color32>& airPalette = board.Palettes().Get(ElementType::air);
    if (airPalette.empty()) {
        throw std::logic_error("a board loads a slot only once it has been created");
    }
    LoadJob job;
    job.arrayTiles = board.Tiles().data();
    job.grid_width = board.Width();
    job.grid_height = board.Height();
    job.colorAir = airPalette.front();
    job.indexObjectScreens = board.IndexObjectScreens().data();
    job.posXobjects = board.PosXObjects().data();
    job.posYobjects = board.PosYObjects().data();
    // Only a view is kept here, so the caller's text must outlive the job, as must the board and
    // the model.
    job.resultJobLoad = text;
    job.model = &model;
    return job;
}

bool LoadJob::Parse()
{
    return BoardSaveFormat::Parse(resultJobLoad, *model, error);
}

void LoadJob::Apply()
{
    // Widened before multiplying, so the product of two int32 sizes cannot overflow.
    const int64_t count = static_cast<int64_t>(grid_width) * grid_height;
    for (int64_t i = 0; i < count; ++i) {
        arrayTiles[i].SetBaseInfo(ElementType::air, colorAir);
    }
    for (const BaseElement& tile : model->tiles) {
        if (tile.x >= 0 && tile.x < grid_width && tile.y >= 0 && tile.y < grid_height) {
            // Row-major index: on a board 10 wide, x = 3 and y = 2 give 23.
            arrayTiles[static_cast<int64_t>(tile.x) + static_cast<int64_t>(tile.y) * grid_width] = tile;
        }
    }

    for (int32_t k = 0; k < kObjectSlotCount; ++k) {
        indexObjectScreens[k] = false;
    }
    objectSlotsTaken = 0;
    for (int64_t i = 0; i < count; ++i) {
        BaseElement& cell = arrayTiles[i];
        if (!IsSlotKind(cell.elementType)) {
            continue;
        }
        if (objectSlotsTaken == kObjectSlotCount) {
            cell.para1 = kNoObjectSlot;
            continue;
        }
        const int32_t k = objectSlotsTaken++;
        indexObjectScreens[k] = true;
        posXobjects[k] = cell.x;
        posYobjects[k] = cell.y;
        cell.para1 = k;
    }
}
