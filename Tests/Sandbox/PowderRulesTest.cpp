/*
 * Runs single visits of the powder rules on tiny boards and reads back what changed in the visited
 * cell. Most tests go through PlaceGrain, which boxes the grain in so that it cannot move and a
 * change comes from its reaction alone. Cells are put first, then counters such as para2 are
 * overwritten to bring a timer near its end, and then Visit runs the rule. The last test builds
 * its own wider board, because there the movement itself is checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Tests/Sandbox/SingleVisit.h"

using ET = ElementType;

namespace {

// One cell to put beside the grain. The value -1000 means that no temperature was given, so a test
// cannot ask for exactly that temperature.
struct Neighbour {
    int32_t x;
    int32_t y;
    ET kind;
    int32_t temperature = -1000; // keep the kind's own
};

// A grain at (1, 0) of a 3 × 2 board (nothing below it, nothing to slide to) with the given
// neighbours; Left is ring entry 2, Up entry 4, Right entry 6.
void PlaceGrain(SingleVisitBoard& b, ET grain, const std::vector<Neighbour>& around)
{
    // The grain goes in first, so an entry of around at (1, 0) would replace it.
    b.Put(1, 0, grain);
    for (const Neighbour& n : around) {
        BaseElement& cell = b.Put(n.x, n.y, n.kind);
        if (n.temperature != -1000) {
            cell.temperature = n.temperature;
        }
    }
}

} // namespace

// The loss is the drop of para2 in one visit, so the starting amount need not be known. Heat
// outweighs water, and the rows swap the two sides to show that the first neighbour found does not
// decide. The brick rows mark the limit: 101 counts as heat, 100 does not.
TEST(PowderRules, DryIceSublimesFasterBesideWaterAndFastestBesideHeatWhateverTheRingOrder)
{
    struct Case {
        std::vector<Neighbour> around;
        int32_t loss;
    };
    const Case cases[] = {
        {{}, 1},
        {{{0, 0, ET::water}}, 4},
        {{{0, 0, ET::water}, {2, 0, ET::lava}}, 10},      // water first in ring order
        {{{0, 0, ET::lava}, {2, 0, ET::water}}, 10},      // heat first
        {{{0, 0, ET::water}, {2, 0, ET::fire}}, 10},      // burning
        {{{1, 1, ET::brick, 101}, {2, 0, ET::water}}, 10}, // hot enough
        {{{1, 1, ET::brick, 100}}, 1},                     // not quite
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 2);
        PlaceGrain(b, ET::dryIce, c.around);
        const int32_t before = b.At(1, 0).para2;
        b.Visit(1, 0, 4242);
        EXPECT_EQ(before - b.At(1, 0).para2, c.loss);
    }
    // Running out, it becomes carbon dioxide.
    SingleVisitBoard b(3, 2);
    PlaceGrain(b, ET::dryIce, {{0, 0, ET::lava}});
    // Lava costs 10 a visit, as in the table above, so 10 - 10 = 0 and a single visit is enough.
    b.board().Tile(1, 0).para2 = 10;
    b.Visit(1, 0);
    EXPECT_EQ(b.At(1, 0).elementType, ET::carbonDioxide);
}

TEST(PowderRules, QuicklimeIsHotAndBurningWithFewWaterNeighboursAndCoolWhenFlooded)
{
    // At (1, 0) a cell has just five neighbours on this board, one on each side and three above.
    // So five surrounds the grain completely, while four leaves the right side as air.
    const std::vector<Neighbour> four = {{0, 0, ET::water}, {0, 1, ET::water}, {1, 1, ET::water}, {2, 1, ET::water}};
    std::vector<Neighbour> five = four;
    five.push_back({2, 0, ET::water});
    struct Case {
        std::vector<Neighbour> around;
        int32_t temperature;
        bool burning;
        int32_t reaction;
    };
    const Case cases[] = {
        {four, 400, true, 1},
        {five, 90, false, 1},
        {{}, 10, false, 0},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 2);
        PlaceGrain(b, ET::quicklime, c.around);
        const int32_t before = b.At(1, 0).para2;
        b.Visit(1, 0, 99);
        EXPECT_EQ(b.At(1, 0).temperature, c.temperature);
        EXPECT_EQ(b.At(1, 0).isFire, c.burning);
        EXPECT_EQ(before - b.At(1, 0).para2, c.reaction);
    }
    // Flooded, it still slakes once the reaction has run.
    SingleVisitBoard b(3, 2);
    PlaceGrain(b, ET::quicklime, five);
    // The flooded reaction still takes 1 a visit, so this one ends at 0.
    b.board().Tile(1, 0).para2 = 1;
    b.Visit(1, 0);
    EXPECT_EQ(b.At(1, 0).elementType, ET::slakedLime);
}

TEST(PowderRules, MagnesiumHeatsOnlyBesideANeighbourStrictlyAbove1200)
{
    {
        SingleVisitBoard b(3, 2);
        PlaceGrain(b, ET::magnesium, {{0, 0, ET::brick, 1200}});
        const int32_t before = b.At(1, 0).para2;
        b.Visit(1, 0);
        EXPECT_EQ(b.At(1, 0).para2, before);
        EXPECT_EQ(b.At(1, 0).para3, 0);
    }
    {
        SingleVisitBoard b(3, 2);
        PlaceGrain(b, ET::magnesium, {{0, 0, ET::brick, 1201}});
        // One degree over the limit is enough for the timer to lose 1.
        const int32_t before = b.At(1, 0).para2;
        b.Visit(1, 0);
        EXPECT_EQ(b.At(1, 0).para2, before - 1);
    }
    {
        SingleVisitBoard b(3, 2);
        PlaceGrain(b, ET::magnesium, {{0, 0, ET::brick, 1201}});
        // With one step left, this visit brings the timer to 0 and lights the grain.
        b.board().Tile(1, 0).para2 = 1;
        b.Visit(1, 0);
        const BaseElement& lit = b.At(1, 0);
        EXPECT_EQ(lit.para3, 1);
        EXPECT_TRUE(lit.isFire);
        EXPECT_EQ(lit.temperature, 2400);
        EXPECT_GE(lit.para4, 150);
        EXPECT_LT(lit.para4, 260);
        const PaletteView& palette = b.board().Palettes().Job().Color32Magnesium;
        EXPECT_TRUE(lit.color == palette[2] || lit.color == palette[3]);
    }
    {
        // Cooling down after heating part way starts a fresh ignition timer.
        SingleVisitBoard b(3, 2);
        PlaceGrain(b, ET::magnesium, {{0, 0, ET::brick, 1200}});
        // 5 lies below the range 40 to 89 of a new timer, so the checks fail if the old count is
        // kept or merely lowered to 4.
        b.board().Tile(1, 0).para2 = 5;
        b.Visit(1, 0);
        EXPECT_GE(b.At(1, 0).para2, 40);
        EXPECT_LT(b.At(1, 0).para2, 90);
    }
}

TEST(PowderRules, NaClDissolvesIntoTheLiquidItTouchesWithThatCellsColour)
{
    SingleVisitBoard b(3, 2);
    PlaceGrain(b, ET::NaCl, {{2, 0, ET::acid}});
    // Written by hand in place of the colour Put gave the acid, so a match shows that the colour
    // came from this cell.
    b.board().Tile(2, 0).color = Color32{1, 2, 3, 255};
    b.board().Tile(1, 0).para2 = 1;
    b.Visit(1, 0);
    EXPECT_EQ(b.At(1, 0).elementType, ET::acid);
    EXPECT_EQ(b.At(1, 0).color, (Color32{1, 2, 3, 255}));
}

TEST(PowderRules, PhosphorusBesideWaterNeverIgnitesAndIsPutOutWhenBurning)
{
    SingleVisitBoard b(3, 2);
    PlaceGrain(b, ET::phosphorus, {{0, 0, ET::water}, {2, 0, ET::fire}});
    // The visit number doubles as the frame number, so 300 visits try 300 different random streams
    // rather than one stream repeated.
    for (int32_t visit = 1; visit <= 300; ++visit) {
        b.Visit(1, 0, visit);
        ASSERT_FALSE(b.At(1, 0).isFire);
        ASSERT_GE(b.At(1, 0).para2, 40);
    }
    // Since the grain does not light beside water, its burning state has to be written by hand
    // before the water can put it out.
    BaseElement& burning = b.board().Tile(1, 0);
    burning.para3 = 50;
    burning.isFire = true;
    burning.temperature = 1200;
    b.Visit(1, 0);
    EXPECT_FALSE(b.At(1, 0).isFire);
    EXPECT_EQ(b.At(1, 0).para3, 0);
    EXPECT_EQ(b.At(1, 0).temperature, 10);
}

TEST(PowderRules, SoilSoaksUpWaterUntilItIsTwiceWet)
{
    SingleVisitBoard b(3, 2);
    PlaceGrain(b, ET::soil, {{0, 0, ET::water}, {2, 0, ET::water}, {1, 1, ET::water}});
    const PaletteView& palette = b.board().Palettes().Job().Color32Soil;
    for (int32_t wetness = 1; wetness <= 3; ++wetness) {
        b.board().Tile(1, 0).para2 = 1; // the absorb timer runs out on this visit
        b.Visit(1, 0, wetness);
        // The three visits expect wetness 1, 2, 2 and so leave 2, 1, 1 water cells: the third
        // finds water but must not take it.
        const int32_t expected = wetness < 2 ? wetness : 2;
        EXPECT_EQ(b.At(1, 0).para3, expected);
        EXPECT_EQ(b.At(1, 0).color, palette[expected]);
        EXPECT_EQ(b.Count(ET::water), 3 - expected);
    }
}

TEST(PowderRules, WetSoilSeepsSidewaysThroughEqualSandAndStopsAtDrySoil)
{
    // Row 0: sand sand [soil below] sand air; the wet soil sits at (2, 1) on the sand.
    SingleVisitBoard b(5, 2);
    for (int32_t x = 0; x < 4; ++x) {
        b.Put(x, 0, ET::sand);
    }
    // Bricks on both sides close off the soil's own row, so the way out leads through the row
    // below.
    b.Put(1, 1, ET::brick);
    b.Put(3, 1, ET::brick);
    BaseElement& soil = b.Put(2, 1, ET::soil);
    soil.para3 = 1;
    soil.para4 = 1;
    soil.para2 = 50;
    b.Visit(2, 1);
    EXPECT_EQ(b.At(4, 0).elementType, ET::soil);
    EXPECT_EQ(b.At(2, 1).elementType, ET::air);

    // Dry soil in the row below stops both walks.
    SingleVisitBoard c(5, 2);
    // Air waits at both ends, but the soil at x = 1 and x = 3 lies before it, so the wet grain has
    // to stay where it is.
    c.Put(0, 0, ET::air);
    c.Put(1, 0, ET::soil);
    c.Put(2, 0, ET::sand);
    c.Put(3, 0, ET::soil);
    c.Put(4, 0, ET::air);
    c.Put(1, 1, ET::brick);
    c.Put(3, 1, ET::brick);
    BaseElement& wet = c.Put(2, 1, ET::soil);
    wet.para3 = 1;
    wet.para4 = 1;
    wet.para2 = 50;
    c.Visit(2, 1);
    EXPECT_EQ(c.At(2, 1).elementType, ET::soil);
}
