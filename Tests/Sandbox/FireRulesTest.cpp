#include <gtest/gtest.h>

#include <utility>

#include <cstdlib>

#include "Bench/SandboxBoards/FireBoards.h"
#include "MainGame/Scripts/ElementConfig/FireConfig.h"
#include "MainGame/Scripts/GameLogic/Grid/XorShift32.h"
#include "Tests/Sandbox/LiteralRules.h"
#include "Tests/Sandbox/SingleVisit.h"

using ET = ElementType;

TEST(FireRules, BurnablesCatchFireWhenTheirHeatPlusOneBurningNeighbourReachesTheThreshold)
{
    struct Case {
        ET kind;
        int32_t neighbourTemperature;
        bool ignites;
    };
    // Thresholds: wood 1000, coal 900, candleWick 100; every burnable starts at 10.
    const Case cases[] = {
        {ET::wood, 1000, true}, {ET::wood, 989, false}, {ET::treeWood, 1000, true}, {ET::coal, 890, true},
        {ET::coal, 889, false}, {ET::candleWick, 90, true}, {ET::candleWick, 89, false},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        b.Put(1, 1, c.kind);
        b.Put(0, 1, ET::fire).temperature = c.neighbourTemperature;
        b.Visit(1, 1);
        EXPECT_EQ(b.At(1, 1).para2 == 1, c.ignites) << ElementTypeName(c.kind) << " " << c.neighbourTemperature;
        EXPECT_EQ(b.At(1, 1).temperature, 10 + c.neighbourTemperature);
    }
}

TEST(FireRules, WoodBesideWeakFireFromBurningWoodIgnitesOnTheThirtyThirdVisit)
{
    SingleVisitBoard b(3, 3);
    b.Put(1, 1, ET::wood);
    // Two burning neighbours: only the first in ring order (Down) adds its heat.
    b.Put(1, 0, ET::fire).temperature = 30;
    b.Put(0, 1, ET::fire).temperature = 30;
    for (int32_t visit = 1; visit <= 32; ++visit) {
        b.Visit(1, 1, visit);
        ASSERT_EQ(b.At(1, 1).para2, 0) << visit;
        ASSERT_EQ(b.At(1, 1).temperature, 10 + 30 * visit);
    }
    b.Visit(1, 1, 33);
    EXPECT_EQ(b.At(1, 1).para2, 1);
}

TEST(FireRules, BurntOutWoodLeavesAshOverAirOnlyWhenTheDrawIsBelowFifteen)
{
    const int32_t ashFrame = FrameWithFirstPercent([](int32_t p) { return p < 15; });
    const int32_t airFrame = FrameWithFirstPercent([](int32_t p) { return p == 15; });
    struct Case {
        ET below;
        int32_t rdNumber;
        ET expected;
    };
    const Case cases[] = {
        {ET::air, ashFrame, ET::ash},
        {ET::air, airFrame, ET::air},
        {ET::sand, ashFrame, ET::air}, // not Gas below: always air
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        BaseElement& wood = b.Put(1, 1, ET::wood);
        wood.para2 = 1; // burning
        wood.para0 = 1; // burns out on this visit
        wood.para1 = 50; // not spreading yet
        b.Put(1, 0, c.below);
        b.Visit(1, 1, c.rdNumber);
        EXPECT_EQ(b.At(1, 1).elementType, c.expected) << c.rdNumber;
        // The visit it burns out on still breathes weak fire into the air around it.
        for (int32_t x = 0; x < 3; ++x) {
            for (int32_t y = 0; y < 3; ++y) {
                if (b.At(x, y).elementType == ET::fire) {
                    EXPECT_EQ(b.At(x, y).temperature, 30);
                }
            }
        }
    }
}

TEST(FireRules, BurningCoalSpreadsToCoalAndWoodWithTheLavaGlow)
{
    SingleVisitBoard b(3, 3);
    BaseElement& coal = b.Put(1, 1, ET::coal);
    coal.para2 = 1;
    coal.para0 = 100;
    coal.para1 = 1; // the spread delay runs out on this visit
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 3; ++y) {
            if (x != 1 || y != 1) {
                b.Put(x, y, (x + y) % 2 == 0 ? ET::coal : ET::wood);
            }
        }
    }
    b.Visit(1, 1, 12345);
    int32_t lit = 0;
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 3; ++y) {
            if ((x != 1 || y != 1) && b.At(x, y).para2 == 1) {
                ++lit;
                EXPECT_EQ(b.At(x, y).color, b.board().Palettes().Job().Color32Lava[1]);
            }
        }
    }
    EXPECT_GT(lit, 0);
}

TEST(FireRules, BurningSpreadsToAFuelNeighbourOnADrawBelowEighty)
{
    // A burning cell whose spread delay runs out, walled in by brick but for one fuel
    // neighbour: the spread draw is the visit's only draw, so its value decides alone.
    struct Case {
        ET burning;
        ET fuel;
        int32_t percent;
        bool spreads;
    };
    const Case cases[] = {
        {ET::coal, ET::coal, 79, true},          {ET::coal, ET::coal, 80, false},
        {ET::wood, ET::treeWood, 79, true},      {ET::wood, ET::treeWood, 80, false},
        {ET::candleWick, ET::wood, 0, true},     {ET::candleWick, ET::wood, 99, false},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        for (int32_t x = 0; x < 3; ++x) {
            for (int32_t y = 0; y < 3; ++y) {
                b.Put(x, y, ET::brick);
            }
        }
        BaseElement& burning = b.Put(1, 1, c.burning);
        burning.para2 = 1;
        burning.para0 = 100;
        burning.para1 = 1;
        b.Put(0, 1, c.fuel);
        const int32_t rd = FrameWithFirstPercent([&](int32_t p) { return p == c.percent; });
        b.Visit(1, 1, rd);
        EXPECT_EQ(b.At(0, 1).para2 == 1, c.spreads) << ElementTypeName(c.burning) << " draw " << c.percent;
    }
}

TEST(FireRules, ExplosivePowdersTurnIntoTheirSparkBesideAnythingBurning)
{
    struct Case {
        ET powder;
        ET burning;
        ET expected;
    };
    const Case cases[] = {
        {ET::gunpowder, ET::lava, ET::spark},
        {ET::fireworkPowder, ET::spark, ET::fireWork},
        {ET::gunpowder, ET::water, ET::gunpowder},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 1);
        b.Put(1, 0, c.powder);
        b.Put(2, 0, c.burning);
        b.Visit(1, 0);
        EXPECT_EQ(b.At(1, 0).elementType, c.expected);
        if (c.expected != c.powder) {
            EXPECT_EQ(b.At(1, 0).color, b.board().Palettes().Job().Color32Spark[0]);
        }
    }
}

namespace {

// A spark at (0, y) flying right in long horizontal legs, ready to move on its next visit.
BaseElement& PutSpark(SingleVisitBoard& b, int32_t y, int32_t breaks)
{
    BaseElement& spark = b.Put(0, y, ET::spark);
    spark.para0 = 1;
    spark.para1 = 1000;
    spark.para2 = breaks;
    spark.para3 = 1;
    spark.para5 = 100;
    spark.para7 = 0;
    return spark;
}

} // namespace

TEST(FireRules, SparkDiesInWaterWaitsAtSandAndLeavesFireInAir)
{
    struct Case {
        ET target;
        ET atStart;
        ET atTarget;
    };
    const Case cases[] = {
        {ET::water, ET::air, ET::water},
        {ET::sand, ET::spark, ET::sand},
        {ET::air, ET::fire, ET::spark},
        {ET::metal, ET::air, ET::metal},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(5, 1);
        PutSpark(b, 0, 3);
        b.Put(2, 0, c.target);
        b.Visit(0, 0);
        EXPECT_EQ(b.At(0, 0).elementType, c.atStart) << ElementTypeName(c.target);
        EXPECT_EQ(b.At(2, 0).elementType, c.atTarget) << ElementTypeName(c.target);
        EXPECT_EQ(b.At(0, 0).x, 0);
        EXPECT_EQ(b.At(2, 0).x, 2);
    }
    // The trail fire in air first rises on its seventh visit.
    SingleVisitBoard b(5, 1);
    PutSpark(b, 0, 3);
    b.Visit(0, 0);
    EXPECT_EQ(b.At(0, 0).para1, 7);
}

TEST(FireRules, SparkBreaksThroughAsManyWoodAndBrickCellsAsItHasBreaks)
{
    for (const int32_t breaks : {1, 8}) {
        for (const ET block : {ET::brick, ET::wood}) {
            SingleVisitBoard b(40, 1);
            PutSpark(b, 0, breaks);
            for (int32_t x = 2; x < 40; x += 2) {
                b.Put(x, 0, block);
            }
            for (int32_t visit = 0; visit < 30 && b.Find(ET::spark) != nullptr; ++visit) {
                const BaseElement* spark = b.Find(ET::spark);
                b.Visit(spark->x, spark->y, visit + 1);
            }
            EXPECT_EQ(b.Find(ET::spark), nullptr);
            EXPECT_EQ(b.Count(ET::fire), breaks) << breaks << " " << ElementTypeName(block);
        }
    }
}

TEST(FireRules, SparkSteppingOffTheBoardDies)
{
    SingleVisitBoard b(2, 1);
    PutSpark(b, 0, 3);
    b.Visit(0, 0);
    EXPECT_EQ(b.Count(ET::spark), 0);
}

TEST(FireRules, FlameRisesIntoAirOnlyAndVanishesAtTheTopEdge)
{
    {
        SingleVisitBoard b(3, 2);
        BaseElement& fire = b.Put(1, 1, ET::fire);
        fire.para0 = 10;
        fire.para1 = 1;
        b.Visit(1, 1);
        EXPECT_EQ(b.Count(ET::fire), 0);
    }
    {
        SingleVisitBoard b(3, 2);
        BaseElement& fire = b.Put(1, 0, ET::fire);
        fire.para0 = 10;
        fire.para1 = 1;
        for (int32_t x = 0; x < 3; ++x) {
            b.Put(x, 1, ET::brick);
        }
        b.Visit(1, 0);
        EXPECT_EQ(b.At(1, 0).elementType, ET::fire);
    }
}

namespace {

// The first frame number whose visit stream (step 0) starts with `count` words that all read
// as percent draws `accept` takes, whichever of them a rule reads as its percent.
template <class Accept>
int32_t FrameWithFirstPercents(int32_t count, Accept accept)
{
    for (int32_t rd = 1;; ++rd) {
        XorShift32 stream(static_cast<uint32_t>(rd));
        bool all = true;
        for (int32_t i = 0; i < count; ++i) {
            all = accept(stream.DrawInt(0, 100)) && all;
        }
        if (all) {
            return rd;
        }
    }
}

BaseElement& PutFlame(SingleVisitBoard& b, int32_t x, int32_t y)
{
    BaseElement& fire = b.Put(x, y, ET::fire);
    fire.para0 = 1000;
    fire.para1 = 1; // the rise delay runs out on this visit
    return fire;
}

} // namespace

TEST(FireRules, FlameRisesStraightOnDrawsBelowEightyAndDriftsLeftThenRightAbove)
{
    struct Case {
        int32_t from, to; // percent band of the aim draw
        int32_t dx;
    };
    const Case cases[] = {{0, 80, 0}, {80, 90, -1}, {90, 100, 1}};
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        PutFlame(b, 1, 0);
        const int32_t rd = FrameWithFirstPercents(2, [&](int32_t p) { return p >= c.from && p < c.to; });
        b.Visit(1, 0, rd);
        EXPECT_EQ(b.At(1 + c.dx, 1).elementType, ET::fire) << "band " << c.from;
        EXPECT_EQ(b.Count(ET::fire), 1) << "band " << c.from;
    }
}

TEST(FireRules, FlameClimbsOneRowAtATimeAfterItsRiseDelay)
{
    SingleVisitBoard b(41, 61);
    PutFlame(b, 20, 0);
    SeededBoardRandom frames(12);
    int32_t row = 0;
    int32_t column = 20;
    int32_t sinceMove = 0;
    for (int32_t visit = 1; visit <= 60; ++visit) {
        const BaseElement* fire = b.Find(ET::fire);
        ASSERT_NE(fire, nullptr) << visit;
        // A frame number and a place in the pass as a frame would give them.
        b.Visit(fire->x, fire->y, frames.Range(1, GridBoard::kRdNumberEnd), frames.Range(0, 41 * 61));
        ++sinceMove;
        fire = b.Find(ET::fire);
        ASSERT_NE(fire, nullptr) << visit;
        if (fire->y == row) {
            ASSERT_EQ(fire->x, column) << visit;
            continue;
        }
        ASSERT_EQ(fire->y, row + 1) << visit;
        ASSERT_LE(std::abs(fire->x - column), 1) << visit;
        // The first move is due at once; later ones wait the re-armed delay.
        if (row > 0) {
            EXPECT_GE(sinceMove, FireConfig::MinDelayFlyUp) << visit;
            EXPECT_LT(sinceMove, FireConfig::MaxDelayFlyUp) << visit;
        }
        row = fire->y;
        column = fire->x;
        sinceMove = 0;
    }
    // 60 visits at a delay below 4 each: at least 20 rows.
    EXPECT_GE(row, 60 / (FireConfig::MaxDelayFlyUp - 1));
    EXPECT_EQ(b.Count(ET::fire), 1);
}

TEST(FireRules, OptimisedFlameAndBurnableRulesMatchTheLiteralOnesFrameByFrame)
{
    // The literal flame and burnable rules of Tests/Sandbox/LiteralRules.h.
    const RuleTable literal = LiteralRuleTable(LiteralSet::Fire);

    auto optimised = MakeFireStormBoard({120, 90}, 3);
    auto reference = MakeFireStormBoard({120, 90}, 3);
    SeededBoardRandom frames(8);
    for (int32_t frame = 0; frame < 300; ++frame) {
        const int32_t rdNumber = frames.Range(1, GridBoard::kRdNumberEnd);
        optimised->board().RunPass(rdNumber);
        reference->board().RunPass(rdNumber, literal);
        ASSERT_EQ(optimised->board().Validate(), "") << frame;
        ASSERT_EQ(reference->board().Validate(), "") << "literal, " << frame;
        // Read-only access, so that the boards keep their cell summaries as the passes left them.
        ASSERT_EQ(HashBoard(std::as_const(optimised->board()).Tiles()), HashBoard(std::as_const(reference->board()).Tiles()))
            << frame;
    }
}

TEST(FireRules, AshDriftsSidewaysWhileFallingAndSlidesOffAHeapWhenResting)
{
    {
        SingleVisitBoard b(5, 10);
        BaseElement& ash = b.Put(2, 8, ET::ash);
        ash.para0 = 1; // the drift timer runs out on this visit
        ash.para1 = 5; // the fall timer does not
        b.Visit(2, 8);
        const BaseElement* drifted = b.Find(ET::ash);
        ASSERT_NE(drifted, nullptr);
        EXPECT_EQ(drifted->y, 8);
        EXPECT_EQ(std::abs(drifted->x - 2), 1);
    }
    {
        SingleVisitBoard b(5, 3);
        for (int32_t x = 0; x < 5; ++x) {
            b.Put(x, 0, x == 1 ? ET::air : ET::brick);
        }
        BaseElement& ash = b.Put(2, 1, ET::ash);
        ash.para0 = 100;
        ash.para1 = 100;
        ash.para2 = 1; // the slide timer runs out on this visit
        b.Visit(2, 1);
        EXPECT_EQ(b.At(1, 0).elementType, ET::ash);
    }
}
