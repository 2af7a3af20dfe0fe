/*
 * Checks whole passes over a board: repeatable results, how far a grain moves per pass, swaps of
 * complete records, and the summaries kept beside the records. A pass visits cells in the order
 * stored in ShuffleIndexs, combined with the frame number, so tests that need an exact path write
 * that order themselves and pass a multiple of the cell count. Most tests use RuleTable::Core() or
 * a table of their own to limit which rules act. Validate returns an empty string when it finds
 * the board consistent.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <utility>

#include "Bench/SandboxBoards/SandboxBoards.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"
#include "MainGame/Scripts/GameLogic/Grid/VisitContext.h"

namespace {

// Visits cells from the bottom row upwards, since a cell's index is x + y * width. It fills the
// order vector at its present size, so the board must be initialised first.
void SetIdentityOrder(GridBoard& board)
{
    std::iota(board.ShuffleIndexs().begin(), board.ShuffleIndexs().end(), 0);
}

// Visits the top row first: with 60 cells, entry 0 becomes 59 and entry 59 becomes 0. Like the
// identity order, it needs an initialised board.
void SetReversedOrder(GridBoard& board)
{
    std::vector<int32_t>& order = board.ShuffleIndexs();
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int32_t>(order.size() - 1 - i);
    }
}

// Searches column x from the floor up and returns the lowest row holding the kind. The -1 for a
// missing kind equals no real row, so a lost grain fails the comparisons.
int32_t RowOf(const GridBoard& board, ElementType type, int32_t x)
{
    for (int32_t y = 0; y < board.Height(); ++y) {
        if (board.Tile(x, y).elementType == type) {
            return y;
        }
    }
    return -1;
}

} // namespace

TEST(SimulationPass, SameInputsGiveTheSameBoard)
{
    auto a = MakeSandboxBoard(SandboxBoardKind::Mixed, {60, 40}, 11);
    auto b = MakeSandboxBoard(SandboxBoardKind::Mixed, {60, 40}, 11);
    // Both boards must start out equal, or the comparison after the passes would say nothing about
    // the passes.
    ASSERT_EQ(HashBoard(a->board().Tiles()), HashBoard(b->board().Tiles()));
    for (int32_t frame = 0; frame < 20; ++frame) {
        a->board().RunPass(1000 + frame * 37);
        b->board().RunPass(1000 + frame * 37);
        ASSERT_EQ(a->board().Validate(), "") << frame;
    }
    EXPECT_EQ(HashBoard(a->board().Tiles()), HashBoard(b->board().Tiles()));

    // A different frame number gives another order, and so (here) another board.
    auto c = MakeSandboxBoard(SandboxBoardKind::Mixed, {60, 40}, 11);
    for (int32_t frame = 0; frame < 20; ++frame) {
        c->board().RunPass(1001 + frame * 37);
    }
    EXPECT_NE(HashBoard(a->board().Tiles()), HashBoard(c->board().Tiles()));
}

TEST(SimulationPass, SandFallsOneRowPerPassInIdentityOrderAndToTheFloorReversed)
{
    constexpr int32_t kWidth = 5;
    constexpr int32_t kHeight = 12;
    {
        SandboxBoard sandbox(1);
        GridBoard& board = sandbox.board();
        board.InitMatrix(kWidth, kHeight);
        SetIdentityOrder(board);
        board.ChangeTileElement(2, kHeight - 1, ElementType::sand);
        // A copy, since the grain leaves this cell in the first pass.
        const BaseElement grain = board.Tile(2, kHeight - 1);
        // In identity order the cell below has had its visit before the grain drops into it, so
        // the grain moves once per pass: row 10 after the first, row 0 after the eleventh.
        for (int32_t pass = 1; pass < kHeight; ++pass) {
            board.RunPass(kWidth * kHeight * pass, RuleTable::Core()); // ≡ 0 (mod n)
            ASSERT_EQ(RowOf(board, ElementType::sand, 2), kHeight - 1 - pass);
        }
        const BaseElement& landed = board.Tile(2, 0);
        EXPECT_EQ(landed.color, grain.color);
        EXPECT_EQ(landed.temperature, grain.temperature);
    }
    {
        SandboxBoard sandbox(1);
        GridBoard& board = sandbox.board();
        board.InitMatrix(kWidth, kHeight);
        SetReversedOrder(board);
        board.ChangeTileElement(2, kHeight - 1, ElementType::sand);
        // In reversed order each cell the grain enters is still to be visited. It starts at index
        // 2 + 11 * 5 = 57, drops to 52, then 47, and reaches index 2 within this single pass.
        board.RunPass(kWidth * kHeight, RuleTable::Core());
        EXPECT_EQ(RowOf(board, ElementType::sand, 2), 0);
    }
}

TEST(SimulationPass, SandSinksThroughWaterSwappingWholeRecords)
{
    SandboxBoard sandbox(2);
    GridBoard& board = sandbox.board();
    board.InitMatrix(1, 2);
    board.ChangeTileElement(0, 0, ElementType::water);
    board.ChangeTileElement(0, 1, ElementType::sand);
    // Unusual values in fields that falling has no use for, so a swap that left one of them behind
    // would show up. The copies below must be taken after these writes.
    board.Tile(0, 0).temperature = 44;
    board.Tile(0, 0).para5 = 555;
    board.Tile(0, 0).paraConductivity = 66;
    BaseElement water = board.Tile(0, 0);
    BaseElement sand = board.Tile(0, 1);

    SetIdentityOrder(board);
    board.RunPass(2, RuleTable::Core()); // water's step, then the grain's: it moves once
    // The grain re-armed its fall timer and counted its slide timer down before it moved.
    sand.para0 = 1;
    sand.para1 = 0;
    // Position is part of the record and of the comparison, so both expected records need their
    // new cells.
    sand.SetPosMatrix(0, 0);
    water.SetPosMatrix(0, 1);
    EXPECT_EQ(board.Tile(0, 0), sand);
    EXPECT_EQ(board.Tile(0, 1), water);
}

TEST(SimulationPass, GrainsNeverEnterSolidsAndStaticKindsNeverMove)
{
    // Grains resting on a floor of a Solid lighter than themselves (ice 920), and static kinds in
    // mid-air.
    SandboxBoard sandbox(4);
    GridBoard& board = sandbox.board();
    board.InitMatrix(9, 6);
    // The ice fills the whole row, which closes the diagonals as well. Sand is denser than ice, so
    // a rule that compared density alone would let the grains sink.
    for (int32_t x = 0; x < 9; ++x) {
        board.ChangeTileElement(x, 2, ElementType::ice);
    }
    for (int32_t x = 0; x < 9; x += 2) {
        board.ChangeTileElement(x, 3, ElementType::sand);
    }
    board.ChangeTileElement(1, 5, ElementType::diamond);
    board.ChangeTileElement(3, 5, ElementType::brick);
    board.ChangeTileElement(5, 5, ElementType::slakedLime);
    // A copy of the whole board, because the passes change the records in place.
    const std::vector<BaseElement> before = board.Tiles();
    for (int32_t frame = 0; frame < 30; ++frame) {
        board.RunPass(17 * frame + 3, RuleTable::Core());
    }
    for (int32_t x = 0; x < 9; x += 2) {
        EXPECT_EQ(board.Tile(x, 2).elementType, ElementType::ice);
        EXPECT_EQ(board.Tile(x, 3).elementType, ElementType::sand);
    }
    for (int32_t x : {1, 3, 5}) {
        // Compares complete records, so a static cell may not change in any field, let alone move.
        // The index for x = 1 is 1 + 5 * 9 = 46.
        EXPECT_EQ(board.Tile(x, 5), before[static_cast<size_t>(x + 5 * 9)]);
    }
}

TEST(SimulationPass, GrainOnTheFloorStaysAndSlidesDownOpenDiagonals)
{
    SandboxBoard sandbox(6);
    GridBoard& board = sandbox.board();
    board.InitMatrix(3, 2);
    board.ChangeTileElement(1, 0, ElementType::sand);
    // Nothing lies below the grain and both sides are open, yet it must not creep sideways along
    // the floor.
    board.RunPass(5, RuleTable::Core());
    EXPECT_EQ(board.Tile(1, 0).elementType, ElementType::sand);

    // Sand on sand slides to an open lower diagonal.
    board.ChangeTileElement(1, 1, ElementType::sand);
    // Closes the left diagonal, so (2, 0) is the one place the upper grain can go and the result
    // doesn't hang on a choice of side.
    board.ChangeTileElement(0, 0, ElementType::brick);
    SetIdentityOrder(board);
    // 6 is the cell count, which keeps the identity order as written. The upper grain at index 4
    // slides to index 2, already visited, and so moves once.
    board.RunPass(6, RuleTable::Core());
    EXPECT_EQ(board.Tile(2, 0).elementType, ElementType::sand);
    EXPECT_EQ(board.Tile(1, 1).elementType, ElementType::air);
}

TEST(SimulationPass, TinyAndEmptyBoards)
{
    SandboxBoard sandbox(9);
    GridBoard& board = sandbox.board();
    board.InitMatrix(0, 0);
    // A pass over no cells must return without a visit, whatever the frame number, as there is no
    // cell count to wrap it by.
    board.RunPass(12345, RuleTable::Core());
    EXPECT_EQ(board.MaxTile(), 0);

    // One cell: one visit per pass.
    static int visits = 0;
    RuleTable table;
    board.InitMatrix(1, 1);
    board.ChangeTileElement(0, 0, ElementType::sand);
    TranformationTileJob job = board.MakeJob();
    job.rdNumber = 99999;
    VisitContext ctx(job);
    // A static keeps its value when the test is repeated in one process, so it is cleared before
    // use.
    visits = 0;
    table.Set(ElementType::sand, [](VisitContext& c) {
        ++visits;
        EXPECT_EQ(c.Index(), 0);
        EXPECT_EQ(c.Step(), 0);
        // VisitRandom is seeded rdNumber + step.
        EXPECT_EQ(c.VisitRandom.Word(), XorShift32(99999).Word());
    });
    // Begin loads the cell as step 0, index 0. The rule is then fetched and called by hand, so the
    // count covers this one visit and not the pass further down.
    ctx.Begin(0, 0);
    table.Get(ElementType::sand)(ctx);
    EXPECT_EQ(visits, 1);
    board.RunPass(99999, RuleTable::Core());
    EXPECT_EQ(board.Tile(0, 0).elementType, ElementType::sand);
}

TEST(SimulationPass, CellSummariesStayInStepWithTheRecords)
{
    auto sandbox = MakeSandboxBoard(SandboxBoardKind::Mixed, {50, 40}, 12);
    GridBoard& board = sandbox->board();
    for (int32_t frame = 0; frame < 60; ++frame) {
        board.RunPass(31 * frame + 5);
        ASSERT_EQ(board.Validate(), "") << frame;
    }
    board.ChangeTileElement(3, 30, ElementType::diamond);
    // Mixes direct edits, a clear and another edit before one more pass, so the summaries also
    // have to follow changes made outside the rules.
    board.ClearMatrix();
    board.ChangeTileElement(4, 30, ElementType::sand);
    board.RunPass(8);
    // No writable access since the board was built, so the summaries are the pass's own.
    const TranformationTileJob job = board.MakeJob();
    // as_const picks the read-only access, so reading the records here doesn't count as a write to
    // the board.
    const std::vector<BaseElement>& tiles = std::as_const(board).Tiles();
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Rebuilds the summary from the record and compares it field by field with the stored one.
        // cellKinds holds the kind a second time and has to agree too.
        const CellSummary expected = CellSummary::Of(tiles[i]);
        ASSERT_EQ(job.cellSummaries[i].kind, expected.kind) << i;
        ASSERT_EQ(job.cellSummaries[i].density, expected.density) << i;
        ASSERT_EQ(job.cellSummaries[i].solid, expected.solid) << i;
        ASSERT_EQ(job.cellKinds[i], expected.kind) << i;
    }
}

TEST(SimulationPass, KindsOutsideTheTableAreLeftUnchanged)
{
    SandboxBoard sandbox(10);
    GridBoard& board = sandbox.board();
    board.InitMatrix(3, 3);
    // Dense and with air below, this cell would fall if some rule treated it as matter. No rule
    // covers kind 200, so it hangs where it is.
    board.Tile(1, 2).elementType = static_cast<ElementType>(200);
    board.Tile(1, 2).density = 5000;
    const std::vector<BaseElement> before = board.Tiles();
    board.RunPass(7, RuleTable::Core());
    EXPECT_EQ(board.Tiles(), before);
}

// A record written from outside the rules may hold a kind or a state that no byte of the stored
// cell names; both stay with the record through passes and swaps.
TEST(SimulationPass, KindsAndStatesPastTheByteCodesMoveWithTheirRecords)
{
    SandboxBoard sandbox(4);
    GridBoard& board = sandbox.board();
    board.InitMatrix(5, 5);
    board.ChangeTileElement(1, 1, ElementType::sand);
    board.ChangeTileElement(4, 4, ElementType::sand);
    // Light and not solid: the grain above falls into it, and it rises in its place.
    BaseElement& farKind = board.Tile(1, 0);
    // 300, -7 and 400 don't fit in an unsigned byte. Cut down to one, 300 would become 44 and turn
    // the cell into another kind.
    farKind.elementType = static_cast<ElementType>(300);
    farKind.substanceState = static_cast<SubstanceState>(-7);
    farKind.density = 0;
    farKind.para5 = 12345;
    // The kind is still sand, so this grain falls as usual from row 4 to row 0 and must bring its
    // odd state along.
    board.Tile(4, 4).substanceState = static_cast<SubstanceState>(400);
    for (int32_t frame = 1; frame <= 40; ++frame) {
        board.RunPass(frame * 13);
        ASSERT_EQ(board.Validate(), "") << frame;
    }
    const BaseElement& risen = board.Tile(1, 1);
    EXPECT_EQ(static_cast<int32_t>(risen.elementType), 300);
    EXPECT_EQ(static_cast<int32_t>(risen.substanceState), -7);
    EXPECT_EQ(risen.para5, 12345);
    EXPECT_EQ(board.Tile(1, 0).elementType, ElementType::sand);
    const BaseElement& fallen = board.Tile(4, 0);
    EXPECT_EQ(fallen.elementType, ElementType::sand);
    EXPECT_EQ(static_cast<int32_t>(fallen.substanceState), 400);
}

// A swap that moves the stored records as they are writes the fields its rule names and keeps
// the rest as stored; a rule whose copy differs elsewhere is stopped (in the sanitizer build)
// before the board goes wrong.
TEST(SimulationPass, AStoredRecordSwapWritesTheNamedFieldsAndChecksTheClaim)
{
    SandboxBoard sandbox(11);
    GridBoard& board = sandbox.board();
    board.InitMatrix(1, 2);
    board.ChangeTileElement(0, 1, ElementType::sand);
    BaseElement expected = board.Tile(0, 1);
    RuleTable table;
    table.Set(ElementType::sand, [](VisitContext& ctx) {
        // visited is the rule's working copy of the record. The template argument of the swap
        // names para2 as the field to write, so 77 reaches the stored record as it moves.
        ctx.visited.para2 = 77;
        ctx.SwapWithNeighbourAsStored<&BaseElement::para2>(ctx.Neighbour(GravityDirection::Down));
    });
    board.RunPass(5, table);
    ASSERT_EQ(board.Validate(), "");
    // Apart from para2 and the position, the moved record must equal the one stored before the
    // pass.
    expected.para2 = 77;
    expected.SetPosMatrix(0, 0);
    EXPECT_EQ(board.Tile(0, 0), expected);
    EXPECT_EQ(board.Tile(0, 1).elementType, ElementType::air);
#ifdef GRID_CHECK_HELD_COPY
    RuleTable wrong;
    wrong.Set(ElementType::sand, [](VisitContext& ctx) {
        // The grain now lies in cell 0. Changing para3 while naming para2 breaks the claim that
        // the rest of the copy matches the stored record.
        ctx.visited.para3 += 1; // not named below
        ctx.SwapWithNeighbourAsStored<&BaseElement::para2>(ctx.Neighbour(GravityDirection::Up));
    });
    // The death test runs the pass in a child process, so the abort doesn't end the test program.
    EXPECT_DEATH(board.RunPass(6, wrong), "does not hold the visited copy of cell 0");
#endif
}
