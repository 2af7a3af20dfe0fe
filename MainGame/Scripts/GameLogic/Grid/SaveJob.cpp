/*
 * Bundles pointers to a board's cells, a model and an output string; WriteText formats what
 * Collect put in the model.
 */
#include "MainGame/Scripts/GameLogic/Grid/SaveJob.h"

#include "MainGame/Scripts/GameLogic/Grid/BoardSaveFormat.h"
#include "MainGame/Scripts/GameLogic/Grid/GridBoard.h"

SaveJob SaveJob::For(const GridBoard& board, int32_t slot, ModelMatrixTile& model, std::string& text)
{
    SaveJob job;
    // Borrowed, not copied: the cells must stay put until Collect returns.
    job.arrayTiles = board.Tiles().data();
    job.grid_width = board.Width();
    job.grid_height = board.Height();
    job._slot = slot;
    job.model = &model;
    job.resultJobSave = &text;
    return job;
}

void SaveJob::WriteText() const
{
    BoardSaveFormat::Write(*model, *resultJobSave);
}
