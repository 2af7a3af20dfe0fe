/*
 * Drives GridBoard through its public calls and checks the stored cells, the shuffle order, the
 * sprite slots and the texture colours that result. Two helpers state the rules a board must keep
 * after it is built or resized: the shuffle order holds each cell index once, and each cell record
 * carries its own coordinates. Boards come from a seeded SandboxBoard, except in the last test,
 * which supplies its own random source in order to count the draws of a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Bench/SandboxBoards/SandboxBoards.h"
#include "MainGame/Scripts/GameLogic/Grid/DesignerPalettes.h"

namespace {

// A random source that records what it was asked for.
class RecordingRandom final : public BoardRandom {
public:
    // Notes the bounds before forwarding to a generator with a fixed seed, so a test can check
    // which draws were asked for and still get the same numbers on each run.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override
    {
        calls.push_back({minInclusive, maxExclusive});
        return inner.Range(minInclusive, maxExclusive);
    }
    std::vector<std::pair<int32_t, int32_t>> calls;
    SeededBoardRandom inner{99};
};

// Sorts its own vector, leaving the board's order alone. After sorting, entry i equals i exactly
// when no index is missing, repeated or out of range. The size is asserted first so that the loop
// cannot read past the end.
void ExpectPermutation(const GridBoard& board)
{
    std::vector<int32_t> sorted = board.ShuffleIndexs();
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(static_cast<int32_t>(sorted.size()), board.MaxTile());
    for (int32_t i = 0; i < board.MaxTile(); ++i) {
        ASSERT_EQ(sorted[static_cast<size_t>(i)], i);
    }
}

void ExpectPositions(const GridBoard& board)
{
    for (int32_t x = 0; x < board.Width(); ++x) {
        for (int32_t y = 0; y < board.Height(); ++y) {
            ASSERT_EQ(board.Tile(x, y).x, x);
            ASSERT_EQ(board.Tile(x, y).y, y);
        }
    }
}

} // namespace

TEST(GridBoard, MeasuresCellsRoundingHalvesToEven)
{
    EXPECT_EQ(GridBoard::MeasureCells(4.0f), 200);
    EXPECT_EQ(GridBoard::MeasureCells(6.0f), 300);
    // The second argument replaces the default scale of 50 cells per unit: 12.75 * 2 = 25.5 goes
    // up to 26, while 24.5 goes down to 24. These inputs are exact in binary, so they are true
    // halves.
    EXPECT_EQ(GridBoard::MeasureCells(12.75f, 2), 26); // 25.5
    EXPECT_EQ(GridBoard::MeasureCells(12.25f, 2), 24); // 24.5
    EXPECT_EQ(GridBoard::MeasureCells(-1.0f), 0);
}

TEST(GridBoard, InitMatrixMakesAirWithAValidPermutation)
{
    SandboxBoard sandbox(3);
    GridBoard& board = sandbox.board();
    board.InitMatrix(17, 9);
    EXPECT_EQ(board.MaxTile(), 153);
    ExpectPositions(board);
    ExpectPermutation(board);
    const auto& air = board.Palettes().Get(ElementType::air);
    for (const BaseElement& e : board.Tiles()) {
        ASSERT_EQ(e.elementType, ElementType::air);
        ASSERT_EQ(e.density, 1);
        // The colour is picked at random, so membership of the air palette is checked instead of a
        // fixed entry.
        ASSERT_NE(std::find(air.begin(), air.end(), e.color), air.end());
    }
    EXPECT_EQ(board.CurrentGravity(), GravityDirection::Down);
    EXPECT_EQ(board.TileNearby(GravityDirection::Down)[3], (Vector2Int{0, -1}));
    EXPECT_EQ(board.IndexAroundTiles()[0], (Vector2Int{0, -1}));
    EXPECT_EQ(board.IndexAroundTiles()[5], (Vector2Int{1, 1}));
}

TEST(GridBoard, ResizeKeepsOverlapFillsAirAndRenewsPermutation)
{
    // The three sizes grow both sides, shrink both, and widen while lowering the height of the 10
    // by 8 board.
    for (const auto& [w2, h2] : {std::pair{14, 12}, std::pair{6, 4}, std::pair{12, 3}}) {
        SandboxBoard sandbox(5);
        GridBoard& board = sandbox.board();
        FillSandboxBoard(board, SandboxBoardKind::Mixed, {10, 8}, 5);
        board.Tile(2, 1).paraConductivity = 1234;
        const std::vector<BaseElement> old = board.Tiles();

        board.ResizeMatrix(w2, h2);
        EXPECT_EQ(board.Width(), w2);
        EXPECT_EQ(board.Height(), h2);
        ExpectPermutation(board);
        ExpectPositions(board);
        for (int32_t x = 0; x < w2; ++x) {
            for (int32_t y = 0; y < h2; ++y) {
                if (x < 10 && y < 8) {
                    // The old copy is indexed with the old width of 10. Cell (2, 1) was entry 12
                    // there and becomes entry 16 on a board 14 wide, so rows have to be moved one
                    // by one.
                    ASSERT_EQ(board.Tile(x, y), old[static_cast<size_t>(x + y * 10)]) << x << "," << y;
                } else {
                    ASSERT_EQ(board.Tile(x, y).elementType, ElementType::air) << x << "," << y;
                    ASSERT_EQ(board.Tile(x, y).para0, 0);
                }
            }
        }
    }
}

TEST(GridBoard, ClearAndResizeFreeTheSlotsOfSpriteBackedCells)
{
    SandboxBoard sandbox(7);
    GridBoard& board = sandbox.board();
    board.InitMatrix(8, 8);
    board.ChangeTileElement(2, 2, ElementType::bomb);
    // A bomb's para1 is the index of the slot it holds in IndexObjectScreens; the clear has to
    // release slot 4 through it.
    board.Tile(2, 2).para1 = 4;
    board.IndexObjectScreens()[4] = true;
    // A bomb that owns no slot frees nobody's.
    board.ChangeTileElement(3, 3, ElementType::meteor);
    board.IndexObjectScreens()[0] = true;
    board.Tile(5, 5).para3 = 42;
    board.ChangeTileElement(5, 5, ElementType::sand);

    board.ClearMatrix();
    EXPECT_FALSE(board.IndexObjectScreens()[4]);
    EXPECT_TRUE(board.IndexObjectScreens()[0]);
    for (const BaseElement& e : board.Tiles()) {
        ASSERT_EQ(e.elementType, ElementType::air);
    }
    EXPECT_EQ(board.Tile(5, 5).para3, 42) << "air keeps the para values of what it replaced";

    board.ChangeTileElement(7, 7, ElementType::nuclearBomb);
    board.Tile(7, 7).para1 = 9;
    board.IndexObjectScreens()[9] = true;
    // Cell (7, 7) lies outside the new 6 by 6 board. Its slot must be released as the cell is
    // dropped, since no record would refer to slot 9 afterwards.
    board.ResizeMatrix(6, 6);
    EXPECT_FALSE(board.IndexObjectScreens()[9]);
}

TEST(GridBoard, ChangeTileElementOutsideTheBoardChangesNothing)
{
    SandboxBoard sandbox(8);
    GridBoard& board = sandbox.board();
    board.InitMatrix(4, 4);
    // One hash over all cells shows that none of the four refused calls wrote anything, not even
    // to a neighbouring row.
    const uint64_t before = HashBoard(board.Tiles());
    EXPECT_FALSE(board.ChangeTileElement(4, 0, ElementType::sand));
    EXPECT_FALSE(board.ChangeTileElement(0, -1, ElementType::sand));
    EXPECT_FALSE(board.ChangeTileElement(1, 1, static_cast<ElementType>(94)));
    EXPECT_FALSE(board.CreateNewTileElement(-1, 0, ElementType::sand));
    EXPECT_EQ(HashBoard(board.Tiles()), before);

    EXPECT_TRUE(board.ChangeTileElement(1, 1, ElementType::water, Color32{1, 2, 3, 4}));
    EXPECT_EQ(board.Tile(1, 1).color, (Color32{1, 2, 3, 4}));
    EXPECT_EQ(board.Tile(1, 1).substanceState, SubstanceState::Liquid);
}

TEST(GridBoard, LatePhaseDrawsTheFrameNumberAndPausedFramesOnlyCopyColours)
{
    RecordingRandom random;
    GridBoard board(random);
    std::string error;
    ASSERT_TRUE(board.Create(DefaultDesignerPalettes(), error)) << error;
    board.InitMatrix(6, 5);
    board.ChangeTileElement(2, 4, ElementType::sand);

    // Drops whatever the setup drew, so that the count below belongs to the one step.
    random.calls.clear();
    board.LatePhaseStep();
    ASSERT_EQ(board.Validate(), "");
    ASSERT_EQ(random.calls.size(), 1u);
    EXPECT_EQ(random.calls[0], (std::pair{1, 100000}));
    EXPECT_GE(board.RdValueCache(), 1);
    EXPECT_LT(board.RdValueCache(), 100000);
    EXPECT_NE(board.Tile(2, 4).elementType, ElementType::sand) << "the pass ran";

    board.OnPauseGame();
    const int32_t rd = board.RdValueCache();
    const std::vector<BaseElement> before = board.Tiles();
    board.ChangeTileElement(0, 0, ElementType::water, Color32{9, 8, 7, 255});
    random.calls.clear();
    board.LatePhaseStep();
    ASSERT_EQ(board.Validate(), "");
    EXPECT_TRUE(random.calls.empty());
    EXPECT_EQ(board.RdValueCache(), rd);
    // Starts at 1 because cell 0 was repainted after the copy was taken.
    for (size_t i = 1; i < before.size(); ++i) {
        ASSERT_EQ(board.Tiles()[i], before[i]);
    }
    EXPECT_EQ(board.TextureColors()[0], (Color32{9, 8, 7, 255})) << "changes while paused still show";
    for (size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(board.TextureColors()[i], board.Tiles()[i].color);
    }

    board.OnResumeGame();
    board.LatePhaseStep();
    ASSERT_EQ(board.Validate(), "");
    // The list was last cleared before the paused step, which drew nothing, so the single entry
    // comes from the resumed step.
    EXPECT_EQ(random.calls.size(), 1u);
}
