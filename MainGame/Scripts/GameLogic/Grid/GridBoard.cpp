/*
 * Holds the board's cells in two forms, compact cells with summaries for the pass and whole
 * records for outside readers, and keeps them consistent. holder_ tells which form is current:
 * SyncView remakes the records from the cells, SyncCells does the reverse, and Put writes one cell
 * into whatever is current. Create must succeed before InitMatrix, because each new cell draws a
 * palette colour. After that, LatePhaseStep runs a pass over the cells and copies their colours to
 * the pixel buffer.
 */
#include "MainGame/Scripts/GameLogic/Grid/GridBoard.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"

namespace {

using GD = GravityDirection;

// Each table lists left, right, up, down, up-left, up-right, down-left, down-right relative to
// its gravity.
constexpr std::array<std::pair<GD, std::array<Vector2Int, 8>>, 8> kTileNearby = {{
    {GD::Down, {{{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}}},
    {GD::Up, {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}}},
    {GD::Left, {{{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}}},
    {GD::Right, {{{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}}}},
    {GD::DownLeft, {{{-1, 1}, {1, -1}, {1, 1}, {-1, -1}, {0, 1}, {1, 0}, {-1, 0}, {0, -1}}}},
    {GD::DownRight, {{{-1, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, 0}, {0, 1}, {0, -1}, {1, 0}}}},
    {GD::UpLeft, {{{1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 0}, {0, -1}, {0, 1}, {-1, 0}}}},
    {GD::UpRight, {{{1, -1}, {-1, 1}, {-1, -1}, {1, 1}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}}}},
}};

// Clockwise from the cell below.
constexpr std::array<Vector2Int, 8> kRing = {{{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}}};

// Keeps width × height within int32_t, which MaxTile and the cell indices rely on. The product is
// taken in 64 bits, since 50000 × 50000 = 2,500,000,000 would already overflow 32. A size of zero
// is accepted. Callers check before they change anything, so a throw leaves the board as it was.
void CheckSize(int32_t width, int32_t height)
{
    if (width < 0 || height < 0 ||
        static_cast<int64_t>(width) * height > std::numeric_limits<int32_t>::max()) {
        throw std::invalid_argument("board size " + std::to_string(width) + " x " +
            std::to_string(height) + " is out of range");
    }
}

} // namespace

// Only a reference is kept, so the random source must outlive the board.
GridBoard::GridBoard(BoardRandom& random) : random_(random) {}

bool GridBoard::Create(const std::vector<DesignerPalette>& designer, std::string& error)
{
    if (!palettes_.Build(designer, error)) {
        return false;
    }
    // Entries are stored by the direction's value, so the order of rows in kTileNearby does not
    // matter, but each direction needs its row.
    for (const auto& [direction, offsets] : kTileNearby) {
        dictTileNearby_[static_cast<size_t>(direction)] = offsets;
    }
    indexAroundTiles_ = kRing;
    indexObjectScreens_.fill(false);
    posXobjects_.fill(0);
    posYobjects_.fill(0);
    return true;
}

// With the density of 50, a length of 0.25 gives 12.5 and so 12 cells, while 0.75 gives 37.5 and
// so 38.
int32_t GridBoard::MeasureCells(float worldLength, int32_t tileDensity)
{
    // The default rounding mode rounds halves to even.
    const float cells = std::nearbyint(worldLength * static_cast<float>(tileDensity));
    // Negative lengths give 0, and so does NaN, for which the comparison is false.
    return cells > 0.0f ? static_cast<int32_t>(cells) : 0;
}

Color32 GridBoard::DrawPaletteColour(ElementType elementType)
{
    const std::vector<Color32>& palette = palettes_.Get(elementType);
    if (palette.empty()) {
        throw std::logic_error("no palette for element kind " +
            std::string(ElementTypeName(elementType)) + "; create the board first");
    }
    return palette[static_cast<size_t>(random_.Range(0, static_cast<int32_t>(palette.size())))];
}

// A Fisher-Yates shuffle: start with 0 … n-1, then swap each place from the last down with a
// random place at or before it. Each index therefore appears exactly once.
void GridBoard::MakePermutation()
{
    const int32_t n = MaxTile();
    shuffleindexs_.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        shuffleindexs_[static_cast<size_t>(i)] = i;
    }
    for (int32_t i = n - 1; i > 0; --i) {
        // The upper bound is exclusive, so i + 1 lets an entry stay where it is; with plain i some
        // orders could never come up.
        const int32_t j = random_.Range(0, i + 1);
        std::swap(shuffleindexs_[static_cast<size_t>(i)], shuffleindexs_[static_cast<size_t>(j)]);
    }
}

void GridBoard::InitMatrix(int32_t width, int32_t height)
{
    CheckSize(width, height);
    width_ = width;
    height_ = height;
    // The arrays must have their new size before the loop below, because Put indexes into them.
    AssignCells(BaseElement{});
    textureColors_.assign(static_cast<size_t>(MaxTile()), Color32{});
    MakePermutation();
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            // Each cell draws its own shade of air, after the draws for the permutation; changing
            // this order changes the board that a given random sequence produces.
            CreateNewTileElement(x, y, ElementType::air);
        }
    }
}

void GridBoard::ResizeMatrix(int32_t width, int32_t height)
{
    CheckSize(width, height);
    const int32_t oldWidth = width_;
    const int32_t oldHeight = height_;
    // After a pass the records may be out of date, so they are refreshed before they are moved out
    // as the old board.
    SyncView();
    std::vector<BaseElement> old = std::move(tiles_);

    // A sprite-backed cell left outside would keep its sprite on a live slot.
    for (int32_t x = 0; x < oldWidth; ++x) {
        for (int32_t y = 0; y < oldHeight; ++y) {
            if (x >= width || y >= height) {
                FreeObjectSlotOf(old[static_cast<size_t>(x + y * oldWidth)]);
            }
        }
    }

    width_ = width;
    height_ = height;
    textureColors_.assign(static_cast<size_t>(MaxTile()), Color32{});
    MakePermutation();
    // Also marks both forms as in step. Without that, a board last written through a reference
    // would make the first Put rebuild the cells from the records that were moved away.
    AssignCells(BaseElement{});
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            if (x < oldWidth && y < oldHeight) {
                // Old cells are read with the old width and stored with the new one: going from
                // width 5 to 8, cell (2, 1) moves from index 7 to index 10.
                Put(x, y, old[static_cast<size_t>(x + y * oldWidth)]);
            } else {
                CreateNewTileElement(x, y, ElementType::air);
            }
        }
    }
}

void GridBoard::ClearMatrix()
{
    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            // The slot is freed first, because the change to air erases the kind that shows the
            // cell owns one.
            FreeObjectSlotOf(ReadTile(x, y));
            ChangeTileElement(x, y, ElementType::air);
        }
    }
}

// Clears only the live flag; the slot's stored position stays as it was.
void GridBoard::FreeObjectSlotOf(const BaseElement& cell)
{
    if (IsSlotKind(cell.elementType) && cell.para1 >= 0 && cell.para1 < kObjectSlotCount) {
        indexObjectScreens_[static_cast<size_t>(cell.para1)] = false;
    }
}

bool GridBoard::CreateNewTileElement(int32_t x, int32_t y, ElementType elementType)
{
    if (x < 0 || x >= width_ || y < 0 || y >= height_ ||
        !IsValidElementType(static_cast<int32_t>(elementType))) {
        return false;
    }
    // Starts from an empty record, so the para fields are reset; ChangeTileElement keeps them.
    BaseElement cell{};
    cell.SetBaseInfo(x, y, elementType, DrawPaletteColour(elementType));
    Put(x, y, cell);
    return true;
}

bool GridBoard::ChangeTileElement(int32_t x, int32_t y, ElementType elementType)
{
    // The kind is checked before the draw, because an unknown kind has no palette and
    // DrawPaletteColour would throw.
    if (!IsValidElementType(static_cast<int32_t>(elementType))) {
        return false;
    }
    return ChangeTileElement(x, y, elementType, DrawPaletteColour(elementType));
}

bool GridBoard::ChangeTileElement(int32_t x, int32_t y, ElementType elementType, Color32 _newColor32)
{
    if (x < 0 || x >= width_ || y < 0 || y >= height_ ||
        !IsValidElementType(static_cast<int32_t>(elementType))) {
        return false;
    }
    // The current record is read first so that fields other than the kind and colour survive.
    BaseElement cell = ReadTile(x, y);
    cell.SetBaseInfo(elementType, _newColor32);
    Put(x, y, cell);
    return true;
}

void GridBoard::Put(int32_t x, int32_t y, const BaseElement& cell)
{
    // If the records were written through a reference, they are taken over first; otherwise this
    // write would be lost when the cells are next rebuilt from them. That costs a sweep of the
    // board, but only for the first Put after such access.
    SyncCells();
    const auto index = static_cast<size_t>(x + y * width_);
    CellRecord::Put(cells_[index], far_[index], cell);
    NoteCell(index, cell);
    // When only the cells are current, the record is left alone, as SyncView will remake it
    // anyway.
    if (holder_ == Holder::InStep) {
        BaseElement& record = tiles_[index];
        record = cell;
        // The record passed in may carry another cell's position, so its own is set again.
        record.SetPosMatrix(x, y);
    }
}

// The kind byte repeats the kind in the summary, and the pass receives both arrays, so every write
// to a cell must come through here or set both.
void GridBoard::NoteCell(size_t index, const BaseElement& cell)
{
    cellSummaries_[index] = CellSummary::Of(cell);
    cellKinds_[index] = cellSummaries_[index].kind;
}

void GridBoard::AssignCells(const BaseElement& cell)
{
    const auto cells = static_cast<size_t>(MaxTile());
    BaseElement record = cell;
    tiles_.assign(cells, record);
    StoredCell stored{};
    FarCodes far{};
    CellRecord::Put(stored, far, record);
    cells_.assign(cells, stored);
    far_.assign(cells, far);
    for (size_t i = 0; i < cells; ++i) {
        // Undoes index = x + y × width: with width 10, index 23 is x 3, y 2. A width of zero means
        // no cells, so the division is never reached.
        tiles_[i].SetPosMatrix(static_cast<int32_t>(i % static_cast<size_t>(width_)),
                               static_cast<int32_t>(i / static_cast<size_t>(width_)));
    }
    cellSummaries_.assign(cells, CellSummary::Of(cell));
    cellKinds_.assign(cells, CellSummary::Of(cell).kind);
    holder_ = Holder::InStep;
}

// Callable on a const board because the records and holder_ are mutable: a read after a pass may
// rewrite every record. In the other two states the records are already current.
void GridBoard::SyncView() const
{
    if (holder_ != Holder::Cells) {
        return;
    }
    const size_t n = cells_.size();
    tiles_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const auto index = static_cast<int32_t>(i);
        tiles_[i] = CellRecord::Get(cells_[i], far_[i], index, width_, index / width_);
    }
    holder_ = Holder::InStep;
}

// Once this has run, the board no longer treats the records as newer, so a write through a
// reference kept from before goes unnoticed; a fresh call to Tile or Tiles is needed.
void GridBoard::SyncCells()
{
    if (holder_ != Holder::View) {
        return;
    }
    // The view may have been written anywhere: the cells and the summaries are made anew from it.
    const size_t n = tiles_.size();
    cells_.resize(n);
    far_.resize(n);
    cellSummaries_.resize(n);
    cellKinds_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const BaseElement& record = tiles_[i];
        CellRecord::Put(cells_[i], far_[i], record);
        NoteCell(i, record);
    }
    holder_ = Holder::InStep;
}

TranformationTileJob GridBoard::MakeJob()
{
    // Comes before the pointers are taken, since it can resize the arrays, and before holder_
    // changes, since it acts only when the records are current.
    SyncCells();
    // The job may change any cell: the view is remade from the cells when next asked for.
    holder_ = Holder::Cells;
    // The job holds raw pointers into this board, so it must be used before the board is resized,
    // initialised or created again.
    TranformationTileJob job;
    static_cast<JobPalettes&>(job) = palettes_.Job();
    job.cells = cells_.data();
    job.farCodes = far_.data();
    job.nearbyIndexs = TileNearby(currentGravity_).data();
    job.width = width_;
    job.height = height_;
    job.rdNumber = rdValueCache_;
    job.indexObjectScreenLayeer = indexObjectScreens_.data();
    job.posXobjects = posXobjects_.data();
    job.posYobjects = posYobjects_.data();
    job.indexAroundTiles = indexAroundTiles_.data();
    job.shuffleIndexs = shuffleindexs_.data();
    job.cellSummaries = cellSummaries_.data();
    job.cellKinds = cellKinds_.data();
    return job;
}

void GridBoard::RunPass(int32_t rdNumber)
{
    RunPass(rdNumber, RuleTable::Default());
}

void GridBoard::RunPass(int32_t rdNumber, const RuleTable& table)
{
    if (!palettes_.IsBuilt()) {
        throw std::logic_error("the board runs no pass before it is created");
    }
    // Set before MakeJob, which copies the frame number into the job from this field.
    rdValueCache_ = rdNumber;
    TranformationTileJob job = MakeJob();
    job.Execute(table);
}

void GridBoard::ApplyColors()
{
    const size_t n = textureColors_.size();
    for (size_t i = 0; i < n; ++i) {
        // CellColour reads whichever form is current, so the colours can be copied after a pass
        // without remaking all the records.
        textureColors_[i] = CellColour(i);
    }
}

void GridBoard::LatePhaseStep()
{
    // While paused, no number is drawn and the last frame number stays. The colours are still
    // copied, so cells edited during a pause reach the pixel buffer.
    if (!isPause_) {
        RunPass(random_.Range(1, kRdNumberEnd));
    }
    ApplyColors();
}
