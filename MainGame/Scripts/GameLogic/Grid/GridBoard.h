#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"
#include "MainGame/Scripts/GameLogic/Grid/BoardInvariants.h"
#include "MainGame/Scripts/GameLogic/Grid/BoardRandom.h"
#include "MainGame/Scripts/GameLogic/Grid/CellSummary.h"
#include "MainGame/Scripts/GameLogic/Grid/ElementPalettes.h"
#include "MainGame/Scripts/GameLogic/Grid/GravityDirection.h"
#include "MainGame/Scripts/GameLogic/Grid/StoredCell.h"
#include "MainGame/Scripts/GameLogic/Grid/TranformationTileJob.h"
#include "MainGame/Scripts/GameLogic/Grid/Vector2Int.h"

// The data half of the sandbox board: the cells, the visit permutation, the neighbour tables,
// the object slots, the palettes and the frame's pass. No drawing and no engine: the scene
// component measures the play area, owns the texture and sprites, and calls into this.
class GridBoard {
public:
    static constexpr float kSizeTile = 0.02f;
    static constexpr int32_t kTileDensity = 50;
    static constexpr int32_t kMaxObjectScreenLayer = kObjectSlotCount;
    // rdNumber is drawn in [1, kRdNumberEnd).
    static constexpr int32_t kRdNumberEnd = 100000;

    explicit GridBoard(BoardRandom& random);
    GridBoard(const GridBoard&) = delete;
    GridBoard& operator=(const GridBoard&) = delete;

    // The creation step: palettes (designer ones first, built-in for the rest), gravity and
    // ring tables, object slots. Fails with a message when the palettes are unusable.
    bool Create(const std::vector<DesignerPalette>& designer, std::string& error);

    // Cells along a measured length of the play area: round(length × density), ties to even.
    static int32_t MeasureCells(float worldLength, int32_t tileDensity = kTileDensity);

    // A new board of air cells with a new visit permutation.
    void InitMatrix(int32_t width, int32_t height);
    // A new size: overlapping cells are kept as they were, new cells are air, and the visit
    // permutation is made anew. A sprite-backed cell that falls outside gives up its slot.
    void ResizeMatrix(int32_t width, int32_t height);
    // Every cell to air (keeping its para fields); sprite-backed cells give up their slots.
    void ClearMatrix();

    // Positions must be on the board (MatrixUltilFunction::CheckTileInsideMatrix); a call with
    // a position outside it or an unknown kind changes nothing and returns false.
    bool CreateNewTileElement(int32_t x, int32_t y, ElementType elementType);
    bool ChangeTileElement(int32_t x, int32_t y, ElementType elementType);
    bool ChangeTileElement(int32_t x, int32_t y, ElementType elementType, Color32 _newColor32);

    // The late phase of a frame: unless paused, draw rdNumber and run the pass; then, paused or
    // not, copy every cell's colour into the pixel buffer.
    void LatePhaseStep();
    // One pass with a given frame number (what LatePhaseStep runs), with the default rules or
    // with another table.
    void RunPass(int32_t rdNumber);
    void RunPass(int32_t rdNumber, const RuleTable& table);
    void ApplyColors();
    TranformationTileJob MakeJob();

    // Clears the live flag of the slot a bomb, meteor or nuclearBomb cell owns; other cells and
    // slot numbers outside 0 … 29 free nothing.
    void FreeObjectSlotOf(const BaseElement& cell);

    void OnPauseGame() { isPause_ = true; }
    void OnResumeGame() { isPause_ = false; }
    bool IsPause() const { return isPause_; }

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t MaxTile() const { return width_ * height_; }
    int32_t RdValueCache() const { return rdValueCache_; }
    GravityDirection CurrentGravity() const { return currentGravity_; }

    // The cells are held for the pass (StoredCell.h); the whole records below are a view of them,
    // brought up to date when asked for after a pass changed the cells.
    //
    // Writable access to the records (the save slots' load, tests) makes the view the cells:
    // write through a reference only until the next MakeJob, RunPass, late phase or single-cell
    // change, which take the cells back from it (a sweep of the board).
    BaseElement& Tile(int32_t x, int32_t y)
    {
        TakeView();
        return tiles_[static_cast<size_t>(x + y * width_)];
    }
    std::vector<BaseElement>& Tiles()
    {
        TakeView();
        return tiles_;
    }
    const BaseElement& Tile(int32_t x, int32_t y) const
    {
        SyncView();
        return tiles_[static_cast<size_t>(x + y * width_)];
    }
    const std::vector<BaseElement>& Tiles() const
    {
        SyncView();
        return tiles_;
    }
    // Read-only access on a writable board, which leaves the cells where they are.
    const std::vector<BaseElement>& ReadTiles() const { return Tiles(); }
    // One cell's record, without bringing the whole view up to date (the game's per-frame reads).
    BaseElement ReadTile(int32_t x, int32_t y) const { return CellAt(static_cast<size_t>(x + y * width_)); }
    // Writes one cell's whole record (its position is the cell's), keeping the summaries in step.
    void WriteTile(int32_t x, int32_t y, const BaseElement& cell) { Put(x, y, cell); }
    Color32 CellColour(size_t index) const { return holder_ == Holder::View ? tiles_[index].color : cells_[index].color; }
    std::vector<int32_t>& ShuffleIndexs() { return shuffleindexs_; }
    const std::vector<int32_t>& ShuffleIndexs() const { return shuffleindexs_; }
    // One RGBA pixel per cell, same index as the cells.
    const std::vector<Color32>& TextureColors() const { return textureColors_; }

    const ElementPalettes& Palettes() const { return palettes_; }
    const std::array<Vector2Int, 8>& TileNearby(GravityDirection direction) const
    {
        return dictTileNearby_[static_cast<size_t>(direction)];
    }
    const std::array<Vector2Int, 8>& IndexAroundTiles() const { return indexAroundTiles_; }

    std::array<bool, kObjectSlotCount>& IndexObjectScreens() { return indexObjectScreens_; }
    std::array<int32_t, kObjectSlotCount>& PosXObjects() { return posXobjects_; }
    std::array<int32_t, kObjectSlotCount>& PosYObjects() { return posYobjects_; }

    // Between passes: an empty text when the records, the kind bytes and summaries beside them,
    // the visit order and the object slots agree (BoardInvariants); else the first breach.
    std::string Validate() const { return BoardInvariants::Check(*this); }

private:
    friend class BoardInvariants;
    // Which copy of the cells is current: both, the view (written through a reference; the
    // cells and summaries are remade from it before the next job), or the cells (the view is
    // remade from them when asked for).
    enum class Holder : uint8_t { InStep, View, Cells };

    BaseElement CellAt(size_t index) const
    {
        return holder_ == Holder::View ? tiles_[index]
                                       : CellRecord::Get(cells_[index], far_[index], static_cast<int32_t>(index), width_,
                                                         static_cast<int32_t>(index) / width_);
    }
    void Put(int32_t x, int32_t y, const BaseElement& cell);
    void TakeView()
    {
        SyncView();
        holder_ = Holder::View;
    }
    void SyncView() const;
    void SyncCells();
    void NoteCell(size_t index, const BaseElement& cell);
    void AssignCells(const BaseElement& cell);
    Color32 DrawPaletteColour(ElementType elementType);
    void MakePermutation();

    BoardRandom& random_;
    ElementPalettes palettes_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool isPause_ = false;
    GravityDirection currentGravity_ = GravityDirection::Down;
    int32_t rdValueCache_ = 0;
    mutable std::vector<BaseElement> tiles_;
    mutable Holder holder_ = Holder::InStep;
    std::vector<StoredCell> cells_;
    std::vector<FarCodes> far_;
    std::vector<CellSummary> cellSummaries_;
    std::vector<uint8_t> cellKinds_;
    std::vector<int32_t> shuffleindexs_;
    std::vector<Color32> textureColors_;
    std::array<std::array<Vector2Int, 8>, 8> dictTileNearby_{};
    std::array<Vector2Int, 8> indexAroundTiles_{};
    std::array<bool, kObjectSlotCount> indexObjectScreens_{};
    std::array<int32_t, kObjectSlotCount> posXobjects_{};
    std::array<int32_t, kObjectSlotCount> posYobjects_{};
};
