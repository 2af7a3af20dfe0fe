/*
 * Tests the ant, fish and butterfly one visit at a time. A test sets up a small board, sets the
 * creature's para timers by hand so that only the action in question comes due, and visits the
 * cell with a chosen rdNumber. The visit's random stream starts from that number, so a test either
 * searches for a number that gives the wanted draw or replays the draws in a stream of its own and
 * compares. Both ways depend on the rules making their draws in a fixed order.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Tests/Sandbox/GardenTestBoard.h"

using ET = ElementType;
using GardenTest::FrameWhere;
using GardenTest::PaletteEntry;

namespace {

// Finds an rdNumber whose first draw from [min, max) falls in [lo, hi). It fits only a visit in
// which the tested rule draws first and from that same range, so other timers must not run out in
// that visit.
int32_t FrameWithFirstDraw(int32_t min, int32_t max, int32_t lo, int32_t hi)
{
    return FrameWhere([=](XorShift32& s) {
        const int32_t d = s.DrawInt(min, max);
        return d >= lo && d < hi;
    });
}

// Dead into ash or air, with entry 0 of the palette.
void ExpectDead(SingleVisitBoard& b, int32_t x, int32_t y, ET kind)
{
    const BaseElement& cell = b.At(x, y);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(cell.elementType, kind);
    EXPECT_EQ(cell.color, PaletteEntry(b, kind == ET::ash ? &JobPalettes::Color32Ash : &JobPalettes::Color32Air, 0));
}

} // namespace

TEST(CreatureRules, AnAntWalksAlongTheFloorOneCellEveryTwoVisitsInItsSense)
{
    for (const int32_t sense : {0, 1}) {
        SingleVisitBoard b(10, 3);
        GardenTest::Fill(b, 0, 0, 10, 1, ET::sand);
        b.Put(5, 1, ET::ant).para3 = sense;
        int32_t x = 5;
        // Six visits make three steps, so the ant ends at x = 2 or x = 8, still on the ten-cell
        // floor.
        for (int32_t visit = 1; visit <= 6; ++visit) {
            // The walk tests seven of the eight ring pairs from rdNumber mod 8 on; with 4 the
            // pair along the floor is always among them.
            b.Visit(x, 1, 8 * visit + 4);
            // Looked up again after each visit, since a step puts the ant in another cell.
            const BaseElement* ant = b.Find(ET::ant);
            ASSERT_NE(ant, nullptr);
            EXPECT_EQ(ant->y, 1);
            if (visit % 2 == 0) {
                x += sense == 0 ? -1 : 1;
                EXPECT_EQ(ant->para2, 2) << "the walk timer is always 2";
            }
            EXPECT_EQ(ant->x, x) << "sense " << sense << ", visit " << visit;
        }
    }
}

TEST(CreatureRules, AnAntFallsOnlyWithGasOnAllThreeCellsBelowAndPicksANewSenseAfterARunOfFalls)
{
    struct Case {
        int32_t dx; // where something not a gas stands below
        ET below;
        bool falls;
    };
    for (const Case& c : {Case{0, ET::air, true}, Case{-1, ET::brick, false}, Case{1, ET::water, false},
             Case{0, ET::sand, false}}) {
        SingleVisitBoard b(3, 4);
        // Only one of the three cells below is changed; the other two stay air, so a single cell
        // that is not gas is enough to hold the ant.
        b.Put(1 + c.dx, 1, c.below);
        BaseElement& ant = b.Put(1, 2, ET::ant);
        // A timer at 1 runs out on this visit, which makes the fall due.
        ant.para0 = 1;
        ant.para2 = 5; // no walk on this visit
        b.Visit(1, 2);
        EXPECT_EQ(b.At(1, c.falls ? 1 : 2).elementType, ET::ant) << ElementTypeName(c.below);
    }

    SingleVisitBoard b(3, 4);
    BaseElement& ant = b.Put(1, 2, ET::ant);
    ant.para0 = 1;
    ant.para3 = 0;
    ant.para4 = 1;
    // Skips the draws for the fall timer and the run of falls to reach the sense. The ant starts
    // with sense 0, so only a frame that draws 1 can show that a new sense was taken.
    const int32_t rd = FrameWhere([](XorShift32& s) {
        s.DrawInt(1, 3);
        s.DrawInt(30, 60);
        return s.DrawInt(0, 2) == 1;
    });
    b.Visit(1, 2, rd);
    // Replays the visit's stream from the start; the two draws must come in the same order as in
    // the rule.
    XorShift32 s(rd);
    const int32_t fall = s.DrawInt(1, 3);
    const int32_t turn = s.DrawInt(30, 60);
    const BaseElement& fallen = b.At(1, 1);
    EXPECT_EQ(fallen.elementType, ET::ant);
    EXPECT_EQ(fallen.para0, fall);
    EXPECT_EQ(fallen.para4, turn);
    EXPECT_EQ(fallen.para3, 1);
}

TEST(CreatureRules, AnAntEatsPlantsFiveTimesInAThousandAndWoodTwice)
{
    // Each row fixes a slice of the draw on one side of a limit: plants, treeWood among them, are
    // eaten below 5 and wood below 2.
    struct Case {
        ET food;
        int32_t lo; // the draw in [0, 1000)
        int32_t hi;
        bool eaten;
    };
    const Case cases[] = {
        {ET::sproutGrass, 0, 2, true},
        {ET::treeWood, 2, 5, true},
        {ET::grassSeed, 4, 5, true},
        {ET::sproutFlower, 5, 6, false},
        {ET::wood, 0, 2, true},
        {ET::wood, 2, 5, false},
        {ET::petal, 0, 2, false}, // not food
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        b.Put(1, 0, c.food);
        BaseElement& ant = b.Put(1, 1, ET::ant);
        // Fall and walk timers well above 1 keep both moves from coming due, so the eating draw is
        // the first of the stream.
        ant.para0 = 5;
        ant.para2 = 5;
        b.Visit(1, 1, FrameWithFirstDraw(0, 1000, c.lo, c.hi));
        EXPECT_EQ(b.At(1, 1).elementType, ET::ant);
        if (c.eaten) {
            ExpectDead(b, 1, 0, ET::air);
        } else {
            EXPECT_EQ(b.At(1, 0).elementType, c.food) << ElementTypeName(c.food) << " at " << c.lo;
        }
    }
}

TEST(CreatureRules, CreaturesDieByHeatAtTheirOwnThresholdsIntoAshOrAir)
{
    // Death needs a neighbour above the creature's limit: a fish lives at 150 and dies at 151, a
    // butterfly lives at 200 and dies at 201. The percent draw then picks ash below 80 for the
    // ant, 50 for the fish and 35 for the butterfly, and air otherwise.
    struct Case {
        ET creature;
        ET neighbour;
        int32_t temperature;
        int32_t percentLo; // the death draw
        int32_t percentHi;
        ET after; // air when it lives on (checked by count)
    };
    const Case cases[] = {
        {ET::ant, ET::fire, 1000, 0, 80, ET::ash},
        {ET::ant, ET::fire, 1000, 80, 100, ET::air},
        {ET::fish, ET::brick, 150, 0, 100, ET::fish},
        {ET::fish, ET::brick, 151, 0, 50, ET::ash},
        {ET::fish, ET::lava, 1500, 50, 100, ET::air},
        {ET::fish, ET::water, 15, 0, 100, ET::fish},
        {ET::butterfly, ET::brick, 200, 0, 100, ET::butterfly},
        {ET::butterfly, ET::brick, 201, 0, 35, ET::ash},
        {ET::butterfly, ET::fire, 1000, 35, 100, ET::air},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        b.Put(0, 0, c.neighbour).temperature = c.temperature;
        BaseElement& creature = b.Put(1, 1, c.creature);
        creature.para0 = 5;
        creature.para2 = 5;
        b.Visit(1, 1, FrameWithFirstDraw(0, 100, c.percentLo, c.percentHi));
        // A row whose result is the creature itself stands for survival.
        if (c.after == c.creature) {
            EXPECT_EQ(b.Count(c.creature), 1) << ElementTypeName(c.creature) << " by " << c.temperature;
        } else {
            // Names the row in failures reported from inside ExpectDead.
            SCOPED_TRACE(std::string(ElementTypeName(c.creature)) + " by " + std::to_string(c.temperature));
            ExpectDead(b, 1, 1, c.after);
        }
    }
}

TEST(CreatureRules, AFishSwimsOnlyIntoALiquidAheadAndOtherwiseDrawsANewHeading)
{
    struct Case {
        int32_t heading;
        ET ahead;
        bool swims;
    };
    // Heading 4 is Up; a heading outside the ring names no cell.
    for (const Case& c : {Case{4, ET::water, true}, Case{4, ET::brick, false}, Case{4, ET::air, false},
             Case{9, ET::water, false}, Case{-3, ET::water, false}}) {
        SingleVisitBoard b(3, 3);
        GardenTest::Fill(b, 0, 0, 3, 3, ET::water);
        b.Put(1, 2, c.ahead);
        BaseElement& fish = b.Put(1, 1, ET::fish);
        fish.para0 = 5;
        fish.para1 = 5;
        // Only the swim timer is about to run out; the others stay at 5.
        fish.para2 = 1;
        fish.para3 = 5;
        fish.para4 = c.heading;
        const int32_t rd = 3;
        b.Visit(1, 1, rd);
        XorShift32 s(rd);
        const int32_t swim = s.DrawInt(2, 4);
        const BaseElement& after = b.At(1, c.swims ? 2 : 1);
        ASSERT_EQ(after.elementType, ET::fish) << c.heading << " into " << ElementTypeName(c.ahead);
        EXPECT_EQ(after.para2, swim);
        // The second draw is made only when the fish is blocked; a fish that swims keeps its
        // heading.
        EXPECT_EQ(after.para4, c.swims ? c.heading : s.DrawInt(0, 8));
    }
}

TEST(CreatureRules, AFishFallsThroughGasAndPowderLighterThanItButNeverIntoALiquid)
{
    struct Case {
        ET below;
        bool falls;
    };
    for (const Case& c : {Case{ET::air, true}, Case{ET::hyacinthSeed, true}, Case{ET::water, false},
             Case{ET::sand, false}}) {
        SingleVisitBoard b(3, 3);
        // Brick on both sides leaves the middle cell as the only one below that can give way.
        GardenTest::Fill(b, 0, 0, 3, 1, ET::brick);
        b.Put(1, 0, c.below);
        BaseElement& fish = b.Put(1, 1, ET::fish);
        fish.para0 = 1;
        fish.para1 = 5;
        fish.para2 = 5;
        b.Visit(1, 1);
        EXPECT_EQ(b.At(1, c.falls ? 0 : 1).elementType, ET::fish) << ElementTypeName(c.below);
    }
}

TEST(CreatureRules, AButterflyWithNoGasAroundItTurnsToAsh)
{
    // Cells off the board do not count as gas, so a butterfly alone on a 1 by 1 board is buried as
    // well. Water does not help either, but one air neighbour is enough.
    struct Case {
        int32_t width;
        int32_t height;
        ET around;
        bool oneAirNeighbour;
        bool buried;
    };
    for (const Case& c : {Case{3, 3, ET::sand, false, true}, Case{1, 1, ET::air, false, true},
             Case{3, 3, ET::brick, true, false}, Case{2, 2, ET::water, false, true}}) {
        SingleVisitBoard b(c.width, c.height);
        GardenTest::Fill(b, 0, 0, c.width, c.height, c.around);
        if (c.oneAirNeighbour) {
            b.Put(1, 1, ET::air);
        }
        b.Put(0, 0, ET::butterfly).para0 = 5;
        b.Visit(0, 0);
        if (c.buried) {
            SCOPED_TRACE(ElementTypeName(c.around));
            ExpectDead(b, 0, 0, ET::ash);
        } else {
            EXPECT_EQ(b.Count(ET::butterfly), 1);
        }
    }
    // Enclosed in the middle of sand too.
    SingleVisitBoard b(3, 3);
    GardenTest::Fill(b, 0, 0, 3, 3, ET::sand);
    b.Put(1, 1, ET::butterfly).para0 = 5;
    b.Visit(1, 1);
    ExpectDead(b, 1, 1, ET::ash);
}

TEST(CreatureRules, AButterflyFliesAlongItsHeadingWhenItsFlightTimerRunsOut)
{
    SingleVisitBoard b(3, 3);
    BaseElement& butterfly = b.Put(1, 1, ET::butterfly);
    butterfly.para0 = 1;
    butterfly.para1 = 5;
    butterfly.para2 = 6; // Right
    const int32_t rd = 12;
    b.Visit(1, 1, rd);
    XorShift32 s(rd);
    const BaseElement& moved = b.At(2, 1);
    ASSERT_EQ(moved.elementType, ET::butterfly);
    // The new flight time is the first draw of the visit.
    EXPECT_EQ(moved.para0, s.DrawInt(2, 5));
    EXPECT_EQ(moved.para2, 6);

    // Heading off the board: a new heading, no move.
    b.board().Tile(2, 1).para0 = 1;
    b.Visit(2, 1, rd);
    EXPECT_EQ(b.At(2, 1).elementType, ET::butterfly);
    // A second visit with the same rdNumber repeats the stream from its start, so the flight time
    // has to be drawn and dropped before the heading.
    XorShift32 t(rd);
    t.DrawInt(2, 5);
    EXPECT_EQ(b.At(2, 1).para2, t.DrawInt(0, 8));
}
