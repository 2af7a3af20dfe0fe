/*
 * Checks the grid drawing tools: which tool a selected element leads to, how a pointer position
 * becomes a cell, what a stamp writes to the board, and which cells a finger stroke hands out. The
 * board tests share a fixture with a 20 by 20 board, so a full board counts 400 cells, and most
 * judge a stamp by counting cells of a kind. Bombs and meteors also ask for a sprite place, which
 * a small fake supplies while the board keeps its own record of used slots. The stroke tests need
 * no board: they feed one pointer state per step and compare the returned stamps.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "MainGame/Scripts/GameLogic/Grid/DesignerPalettes.h"
#include "MainGame/Scripts/GameLogic/Grid/GridBoard.h"
#include "MainGame/Scripts/GameLogic/GridToolTable.h"
#include "MainGame/Scripts/GameLogic/GridTools.h"

namespace {

using ET = ElementType;

class GridToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // A failed ASSERT in SetUp is fatal, so googletest skips the test body and no test runs on
        // a board without palettes.
        ASSERT_TRUE(board.Create(DefaultDesignerPalettes(), error)) << error;
        board.InitMatrix(20, 20);
    }

    // Goes through ChangeTileElement cell by cell, so a second Fill replaces whatever an earlier
    // stamp left behind; tests use it to reset the board between cases.
    void Fill(ET kind)
    {
        for (int x = 0; x < board.Width(); ++x) {
            for (int y = 0; y < board.Height(); ++y) {
                board.ChangeTileElement(x, y, kind);
            }
        }
    }

    int Count(ET kind) const
    {
        int n = 0;
        for (const BaseElement& cell : board.ReadTiles()) {
            n += cell.elementType == kind ? 1 : 0;
        }
        return n;
    }

    // Declaration order matters: the board is built from the generator and the tools from both,
    // and C++ initialises members in this order. With the fixed seed each test starts from the
    // same generator state.
    SeededBoardRandom random{1234};
    GridBoard board{random};
    GridTools tools{board, random};
};

// Thirty sprite places; AttachSprite records what was asked.
class FakeSlots : public GridObjectSlots {
public:
    // Indexes the array directly, so slot must lie between 0 and kMaxObjectScreenLayer - 1.
    bool IsSlotFree(int32_t slot) const override { return !taken[static_cast<size_t>(slot)]; }
    // Accepts each request, so a refusal can only come from IsSlotFree. Nothing here gives a place
    // back: the freeing that the tests check is the one in the board's IndexObjectScreens.
    bool AttachSprite(int32_t slot, ElementType, glm::vec2 point, float rotation) override
    {
        taken[static_cast<size_t>(slot)] = true;
        lastPoint = point;
        lastRotation = rotation;
        return true;
    }
    std::array<bool, GridBoard::kMaxObjectScreenLayer> taken{};
    glm::vec2 lastPoint{0, 0};
    // Starts at an angle that no test expects, so an expected 0 can pass only if AttachSprite was
    // really called.
    float lastRotation = 999.0f;
};

// Walks the numeric values of the enum, so adding a kind with a tool or a pump changes the sums
// and the two constants have to follow.
TEST(GridToolTableTest, FiftyOneKindsHaveToolsAndFourteenHavePumps)
{
    int withTool = 0;
    int withPump = 0;
    for (int32_t v = 0; v < kElementTypeCount; ++v) {
        const auto kind = static_cast<ET>(v);
        withTool += GridToolTable::ToolFor(kind, false).routine != GridToolRoutine::None ? 1 : 0;
        withPump += GridToolTable::IsPumpSource(kind) ? 1 : 0;
    }
    EXPECT_EQ(withTool, GridToolTable::kToolKindCount);
    EXPECT_EQ(withPump, GridToolTable::kPumpSourceCount);

    struct Case {
        ET selected;
        bool pump;
        GridToolChoice expected;
    };
    using R = GridToolRoutine;
    // Pump mode swaps in a pump kind only for a pump source: water turns into a platform of
    // pumpWater, while wood and ant keep the tool they have without it. The tool may also write
    // another kind than the selected one, as rot does with rotSpore. NaOH and air have no tool,
    // and None comes paired with air.
    const Case cases[] = {
        {ET::water, false, {R::Spray, ET::water}},
        {ET::water, true, {R::Platform, ET::pumpWater}},
        {ET::wood, true, {R::Platform, ET::wood}},
        {ET::ant, true, {R::Spray, ET::ant}},
        {ET::rot, false, {R::Spray, ET::rotSpore}},
        {ET::thunder, false, {R::ThunderPoint, ET::thunderPoint}},
        {ET::thunder, true, {R::Platform, ET::pumpThunder}},
        {ET::lotusSeed, true, {R::Seed, ET::lotusSeed}},
        {ET::meteor, false, {R::Meteor, ET::meteor}},
        {ET::NaOH, false, {R::None, ET::air}},
        {ET::air, true, {R::None, ET::air}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridToolTable::ToolFor(c.selected, c.pump), c.expected) << ElementTypeName(c.selected);
    }
}

TEST(GridToolsPointerTest, CellsOnlyStrictlyInsideTheOriginWithTiesToEven)
{
    EXPECT_EQ(GridTools::RoundHalfEven(2.5f), 2);
    EXPECT_EQ(GridTools::RoundHalfEven(3.5f), 4);
    EXPECT_EQ(GridTools::RoundHalfEven(-0.5f), 0);

    const glm::vec2 root{-1.0f, -2.0f};
    // A start value outside the board, so that the {5, 1} below can only come from the successful
    // call.
    Vector2Int cell{-7, -7};
    EXPECT_FALSE(GridTools::PointToCell({-1.0f, 0.0f}, root, cell));   // on the origin's column
    EXPECT_FALSE(GridTools::PointToCell({0.0f, -2.0f}, root, cell));   // on the origin's row
    EXPECT_FALSE(GridTools::PointToCell({-1.5f, 0.0f}, root, cell));
    // The offsets from the origin are 0.101 and 0.029. With a cell pitch of about 0.02 that is
    // 5.05 and 1.45 cells, which round to 5 and 1.
    ASSERT_TRUE(GridTools::PointToCell({-1.0f + 0.101f, -2.0f + 0.029f}, root, cell));
    EXPECT_EQ(cell, (Vector2Int{5, 1}));
}

TEST_F(GridToolsTest, SolidStampIsClippedAtTheCorner)
{
    // Half size 3 spans -3 to 3 on both axes; only 0 to 3 lies on the board, so 4 x 4 = 16 cells
    // remain. The brick stamp lies wholly inside and keeps its 5 x 5 = 25.
    tools.StampPlatform(ET::wood, 0, 0, 3);
    EXPECT_EQ(Count(ET::wood), 16);
    tools.StampPlatform(ET::brick, 10, 10, 2);
    EXPECT_EQ(Count(ET::brick), 25);
    // Patterned kinds take the palette entry of their place.
    const auto& brick = board.Palettes().Get(ET::brick);
    // The pattern is 6 wide and 8 high, stored row by row and repeated by board position, not by
    // position within the stamp. Cell (11, 9) gives 5 + 6 * 1, entry 11.
    EXPECT_EQ(board.ReadTile(11, 9).color, brick[static_cast<size_t>(11 % 6 + 6 * (9 % 8))]);
}

// Sizes and centres from damaged preferences or far-off points: each stamp covers at most the
// board and returns.
TEST_F(GridToolsTest, HugeStampsAreClippedToTheBoard)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        int32_t cx, cy, half;
        int cells;
    };
    // The expected counts are the overlap of centre ± half with 0 to 19. For {-5, 5, 5} the
    // columns run from -10 to 0 and the rows from 0 to 10, leaving one column of 11 cells. For
    // {kMin, kMin, kMax} the far edge is -1, just off the board. Several sums, such as 19 + kMax -
    // 1, do not fit in 32 bits, so edges must not be added in int32_t. A negative half size is an
    // empty stamp.
    const Case cases[] = {
        {10, 10, kMax, 400},
        {10, 10, 100000, 400},
        {kMax, kMax, kMax, 400},
        {kMin, kMin, kMax, 0},
        {kMax, 10, 0, 0},
        {-5, 5, 5, 11},
        {19, 19, kMax - 1, 400},
        {10, 10, kMin, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " half " << c.half);
        // Both tools run on each case, each on a board filled with the opposite kind, so a count
        // shows exactly the cells that this one stamp changed.
        Fill(ET::air);
        tools.StampPlatform(ET::wood, c.cx, c.cy, c.half);
        EXPECT_EQ(Count(ET::wood), c.cells);
        Fill(ET::wood);
        tools.StampEraser(c.cx, c.cy, c.half);
        EXPECT_EQ(Count(ET::air), c.cells);
    }
}

TEST_F(GridToolsTest, PumpStampsUseThePumpColour)
{
    tools.StampPlatform(ET::pumpSand, 5, 5, 1);
    EXPECT_EQ(Count(ET::pumpSand), 9);
    // Pump kinds share one colour: pumpSand is drawn with the first entry of the pumpWater
    // palette.
    EXPECT_EQ(board.ReadTile(5, 5).color, board.Palettes().Get(ET::pumpWater)[0]);
}

TEST_F(GridToolsTest, SprayWritesOnlyIntoItsTargets)
{
    Fill(ET::sand);
    // A spray hits a random part of its square, so one stamp proves little; 200 rounds give a
    // forbidden write ample chance to show.
    for (int i = 0; i < 200; ++i) {
        tools.StampSpray(ET::water, 10, 10, 3);
        tools.StampSpray(ET::fire, 10, 10, 3);
    }
    EXPECT_EQ(Count(ET::sand), 400);

    Fill(ET::water);
    for (int i = 0; i < 200; ++i) {
        tools.StampSpray(ET::Sodium, 10, 10, 3);
    }
    const int sodium = Count(ET::Sodium);
    EXPECT_GT(sodium, 0);
    // Half size 3 covers 7 x 7 = 49 cells, the upper limit however often the spray is repeated.
    // The sum below then shows that no cell turned into a third kind.
    EXPECT_LE(sodium, 49);
    EXPECT_EQ(Count(ET::water) + sodium, 400);

    Fill(ET::air);
    for (int i = 0; i < 50; ++i) {
        tools.StampSpray(ET::sand, 10, 10, 3);
    }
    EXPECT_GT(Count(ET::sand), 0);
    EXPECT_EQ(Count(ET::sand), 400 - Count(ET::air));
}

TEST_F(GridToolsTest, EraserLeavesAirAndFreesSlots)
{
    Fill(ET::wood);
    FakeSlots slots;
    // Objects go only into gas, so one cell of the wood has to be opened before the bomb can be
    // placed.
    board.ChangeTileElement(5, 5, ET::air);
    ASSERT_TRUE(tools.PlaceObject(ET::bomb, 5, 5, {0.1f, 0.1f}, slots));
    ASSERT_TRUE(board.IndexObjectScreens()[0]);

    tools.StampEraser(5, 5, 2);
    // The square holds 24 wood cells and the bomb. Of the 399 wood cells 375 stay, the same number
    // as 400 - 25.
    EXPECT_EQ(Count(ET::wood), 400 - 25);
    const Color32 air0 = board.Palettes().Get(ET::air)[0];
    for (int x = 3; x <= 7; ++x) {
        for (int y = 3; y <= 7; ++y) {
            EXPECT_EQ(board.ReadTile(x, y).elementType, ET::air);
            EXPECT_EQ(board.ReadTile(x, y).color, air0);
        }
    }
    EXPECT_FALSE(board.IndexObjectScreens()[0]);
}

TEST_F(GridToolsTest, SingleCellToolsPlaceOnlyIntoGas)
{
    board.ChangeTileElement(2, 2, ET::water);
    EXPECT_FALSE(tools.PlaceSeed(ET::grassSeed, 2, 2));
    EXPECT_FALSE(tools.PlaceGrenade(2, 2));
    FakeSlots slots;
    EXPECT_FALSE(tools.PlaceObject(ET::bomb, 2, 2, {}, slots));
    // A cell off the board is refused with false, just like an occupied one.
    EXPECT_FALSE(tools.PlaceSeed(ET::grassSeed, -1, 2));

    ASSERT_TRUE(tools.PlaceSeed(ET::lotusSeed, 3, 3));
    // This seed takes the second palette entry, not the first.
    EXPECT_EQ(board.ReadTile(3, 3).color, board.Palettes().Get(ET::lotusSeed)[1]);
    // The lightning point goes anywhere.
    ASSERT_TRUE(tools.PlaceThunderPoint(2, 2));
    EXPECT_EQ(board.ReadTile(2, 2).elementType, ET::thunderPoint);
}

TEST_F(GridToolsTest, ThirtyFirstBombHasNoSpriteAndStillExplodes)
{
    FakeSlots slots;
    for (int k = 0; k < 30; ++k) {
        // The bombs fill row 10 from x = 0 to 19, then row 11 from 0 to 9. Slots are handed out
        // from the lowest up, so para1 equals the running number k.
        ASSERT_TRUE(tools.PlaceObject(ET::bomb, k % 20, 10 + k / 20, {}, slots));
        EXPECT_EQ(board.ReadTile(k % 20, 10 + k / 20).para1, k);
    }
    ASSERT_TRUE(tools.PlaceObject(ET::bomb, 10, 0, {0.5f, 0.25f}, slots));
    EXPECT_EQ(board.ReadTile(10, 0).elementType, ET::bomb);
    EXPECT_EQ(board.ReadTile(10, 0).para1, kNoObjectSlot);

    // The bomb on the floor goes off; the slots of the others stay theirs.
    bool exploded = false;
    // The loop ends as soon as the cell is no longer a bomb; the limit of 199 passes keeps a bomb
    // that does not go off from hanging the test.
    for (int frame = 1; frame < 200 && !exploded; ++frame) {
        board.RunPass(frame);
        exploded = board.ReadTile(10, 0).elementType != ET::bomb;
    }
    EXPECT_TRUE(exploded);
}

TEST_F(GridToolsTest, MeteorDirectionFollowsItsThird)
{
    FakeSlots slots;
    // Column 0 is in the left third of the 20 columns and gives direction 2 with +45 degrees;
    // column 19 gives 0 with -45, and column 10 gives 1 with no tilt.
    ASSERT_TRUE(tools.PlaceObject(ET::meteor, 0, 15, {0.01f, 0.3f}, slots));
    EXPECT_EQ(board.ReadTile(0, 15).para3, 2);
    EXPECT_FLOAT_EQ(slots.lastRotation, 45.0f);
    EXPECT_EQ(slots.lastPoint, (glm::vec2{0.01f, 0.3f}));

    ASSERT_TRUE(tools.PlaceObject(ET::meteor, 19, 15, {}, slots));
    EXPECT_EQ(board.ReadTile(19, 15).para3, 0);
    EXPECT_FLOAT_EQ(slots.lastRotation, -45.0f);

    ASSERT_TRUE(tools.PlaceObject(ET::meteor, 10, 15, {}, slots));
    EXPECT_EQ(board.ReadTile(10, 15).para3, 1);
    EXPECT_FLOAT_EQ(slots.lastRotation, 0.0f);

    // Without a free slot the direction is still set.
    slots.taken.fill(true);
    ASSERT_TRUE(tools.PlaceObject(ET::meteor, 19, 5, {}, slots));
    EXPECT_EQ(board.ReadTile(19, 5).para3, 0);
    EXPECT_EQ(board.ReadTile(19, 5).para1, kNoObjectSlot);
}

TEST_F(GridToolsTest, PlatformOverALiveBombFreesItsSlot)
{
    FakeSlots slots;
    ASSERT_TRUE(tools.PlaceObject(ET::nuclearBomb, 4, 4, {}, slots));
    ASSERT_TRUE(board.IndexObjectScreens()[0]);
    // Half size 0 is a single cell. Overwriting a bomb must release its slot too, or the slot
    // would stay taken with no object left to use it.
    tools.StampPlatform(ET::metal, 4, 4, 0);
    EXPECT_FALSE(board.IndexObjectScreens()[0]);
    EXPECT_EQ(board.ReadTile(4, 4).elementType, ET::metal);
}

// --- Strokes ---

using Stamps = std::vector<std::pair<Vector2Int, bool>>;

// Runs one step and collects its stamps in call order. The stroke is passed by reference because
// it remembers its last cell between steps. The flag is true for stamps along a filled segment and
// false for a single stamp at the finger.
Stamps RunStroke(GridStroke& stroke, const GridPointer& pointer)
{
    Stamps out;
    stroke.Step(pointer, [&](int32_t x, int32_t y, bool along) { out.push_back({{x, y}, along}); });
    return out;
}

// The frame in which the finger goes down: pressed and held are both set, on the same cell.
GridPointer Press(Vector2Int cell)
{
    GridPointer p;
    p.pressed = p.held = p.pressHasCell = p.holdHasCell = true;
    p.pressCell = p.holdCell = cell;
    return p;
}

// A later frame with the finger still down. Without a Press before it, it stands for a touch whose
// start the stroke did not see.
GridPointer Hold(Vector2Int cell)
{
    GridPointer p;
    p.held = p.holdHasCell = true;
    p.holdCell = cell;
    return p;
}

TEST(GridStrokeTest, GapsUpToThreeCellsGiveOneStampLongerOnesAreFilled)
{
    GridStroke stroke;
    EXPECT_EQ(RunStroke(stroke, Press({0, 0})), (Stamps{{{0, 0}, false}}));
    EXPECT_EQ(RunStroke(stroke, Hold({3, 0})), (Stamps{{{3, 0}, false}}));

    GridStroke diagonal;
    RunStroke(diagonal, Press({0, 0}));
    // d = sqrt(10): k = 0 … 3 along (0.949, 0.316), rounded half to even.
    EXPECT_EQ(RunStroke(diagonal, Hold({3, 1})),
              (Stamps{{{0, 0}, true}, {{1, 0}, true}, {{2, 1}, true}, {{3, 1}, true}}));
    // The next segment starts from the end of this one.
    EXPECT_EQ(RunStroke(diagonal, Hold({3, 2})), (Stamps{{{3, 2}, false}}));

    GridStroke lifted;
    RunStroke(lifted, Press({5, 5}));
    GridPointer up;
    EXPECT_TRUE(RunStroke(lifted, up).empty());
}

TEST(GridStrokeTest, StrokeBegunWithTheFingerDownStartsAtTheFinger)
{
    GridStroke stroke;
    // Measured from cell (0, 0) this would be a gap of 15 and be filled with a line; the single
    // stamp shows that no such start is assumed.
    EXPECT_EQ(RunStroke(stroke, Hold({12, 9})), (Stamps{{{12, 9}, false}}));
    EXPECT_EQ(RunStroke(stroke, Hold({13, 9})), (Stamps{{{13, 9}, false}}));

    // A finger held off the board draws nothing and keeps the stroke's place.
    GridStroke off;
    RunStroke(off, Press({4, 4}));
    GridPointer outside;
    outside.held = true;
    EXPECT_TRUE(RunStroke(off, outside).empty());
    EXPECT_EQ(RunStroke(off, Hold({5, 4})), (Stamps{{{5, 4}, false}}));

    // A new touch that goes down off the board (on the controls) and slides onto it starts at
    // the finger, not at the last cell of the stroke before.
    GridStroke next;
    RunStroke(next, Press({2, 2}));
    RunStroke(next, Hold({30, 2}));
    RunStroke(next, GridPointer{});
    GridPointer pressedOff;
    pressedOff.pressed = pressedOff.held = true;
    // The press has no cell, yet it must still drop the old place. Otherwise the next hold would
    // lie 18 cells from (30, 2) and draw a line across the board.
    EXPECT_TRUE(RunStroke(next, pressedOff).empty());
    EXPECT_EQ(RunStroke(next, Hold({30, 20})), (Stamps{{{30, 20}, false}}));
}

} // namespace
