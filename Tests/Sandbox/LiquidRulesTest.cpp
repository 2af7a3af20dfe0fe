#include <gtest/gtest.h>

#include "Tests/Sandbox/LiquidGasTestBoard.h"

namespace {

using ET = ElementType;

ElementType Legend(char c)
{
    switch (c) {
    case 'W': return ET::water;
    case 'A': return ET::acid;
    case 'N': return ET::NaOH;
    case 'P': return ET::petrol;
    case '#': return ET::brick;
    case 'D': return ET::diamond;
    case 'S': return ET::sand;
    case 'F': return ET::fire;
    case 'w': return ET::wood;
    default: return ET::air;
    }
}

// The water visit before the levelling walk draws the fall re-arm and the cross re-arm; the
// third word is the opening draw, the fourth the walk's first direction.
int32_t FrameForWalk(bool upOpens, bool leftFirst)
{
    return RuleTestBoard::FindFrame([&](VisitDraws& d) {
        d.DrawInt(0, 1);
        d.DrawInt(1, 2);
        const bool up = d.DrawPercent() < 30;
        const bool left = d.DrawPercent() < 50;
        return up == upOpens && left == leftFirst;
    });
}

} // namespace

// A water cell resting on water (visited at column 4 of the middle row) jumps along the row
// beneath to the first lighter cell, however far, in whichever direction it walks first.
TEST(LiquidRules, LevellingWalkJumpsToTheFirstLighterCellAlongTheRowBeneath)
{
    struct Case {
        const char* name;
        const char* above;
        const char* beside;
        const char* beneath;
        bool upOpens;
        int32_t targetX; // −1: the cell stays
        ET targetKind;
    };
    const Case cases[] = {
        {"air at the right end", ".........", "....W....", "WWWWWWWW.", false, 8, ET::air},
        {"air at the left end", ".........", "....W....", ".WWWWWWWW", false, 0, ET::air},
        {"lighter liquid", ".........", "....W....", "WWWWWWWWP", false, 8, ET::petrol},
        {"a Solid stops the walk", ".........", "....W....", ".#WWWWWWW", false, -1, ET::air},
        {"a denser cell stops the walk", ".........", "....W....", ".SWWWWWWW", false, -1, ET::air},
        {"walled in, no opening", "....#....", "...#W#...", "WWWWWWWW.", true, -1, ET::air},
        {"walled in, open above, draw 30 or more", ".........", "...#W#...", "WWWWWWWW.", false, -1, ET::air},
        {"walled in, open above, draw below 30", ".........", "...#W#...", "WWWWWWWW.", true, 8, ET::air},
    };
    for (const Case& c : cases) {
        for (bool leftFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (leftFirst ? ", left first" : ", right first"));
            RuleTestBoard t(9, 3);
            t.Paint({c.above, c.beside, c.beneath}, Legend);
            BaseElement& water = t.board().Tile(4, 1);
            water.para1 = 1;  // the cross timer runs out on this visit
            water.para2 = 10; // no spill
            water.paraConductivity = 10;
            const BaseElement before = water;
            t.Visit(4, 1, FrameForWalk(c.upOpens, leftFirst));
            if (c.targetX < 0) {
                EXPECT_EQ(t.KindAt(4, 1), ET::water);
                EXPECT_EQ(t.At(4, 1).color, before.color);
            } else {
                EXPECT_EQ(t.KindAt(4, 1), c.targetKind);
                const BaseElement& moved = t.At(c.targetX, 0);
                EXPECT_EQ(moved.elementType, ET::water);
                EXPECT_EQ(moved.color, before.color);
                EXPECT_EQ(moved.x, c.targetX);
                EXPECT_EQ(moved.y, 0);
                EXPECT_EQ(t.At(4, 1).x, 4);
            }
        }
    }
}

TEST(LiquidRules, DenserLiquidSinksThroughLighterAndNotTheOtherWayRound)
{
    RuleTestBoard t(1, 2);
    t.Put(0, 1, ET::water);
    t.Put(0, 0, ET::petrol);
    t.Visit(0, 1);
    EXPECT_EQ(t.KindAt(0, 0), ET::water);
    EXPECT_EQ(t.KindAt(0, 1), ET::petrol);
    t.board().Tile(0, 1).para0 = 1; // the petrol's fall timer runs out
    t.Visit(0, 1);
    EXPECT_EQ(t.KindAt(0, 1), ET::petrol);
}

// Water's heat uptake when its heat timer runs out, then 25 off for being at 101 or more.
TEST(LiquidRules, HeatUptakeTakesTheHottestNeighbourThenCools)
{
    struct Case {
        const char* name;
        ET neighbour;
        int32_t neighbourTemperature;
        int32_t expected;
    };
    const Case cases[] = {
        {"fire", ET::fire, 1000, 1450 - 25},
        {"lava: its temperature − 30", ET::lava, 1500, 1470 - 25},
        {"thunder: its temperature", ET::thunder, 4000, 4000 - 25},
        {"hot water: its temperature − 100", ET::water, 500, 400 - 25},
        {"a neighbour below 101 gives nothing", ET::brick, 100, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuleTestBoard t(2, 1);
        t.Put(0, 0, c.neighbour).temperature = c.neighbourTemperature;
        BaseElement& water = t.Put(1, 0, ET::water);
        water.paraConductivity = 1;
        water.para0 = water.para1 = water.para2 = 50;
        t.Visit(1, 0);
        EXPECT_EQ(t.At(1, 0).temperature, c.expected);
        EXPECT_EQ(t.At(1, 0).paraConductivity, 20);
    }

    // Beside fire, the uptake waits for the heat timer; then the water cools 25 per visit.
    RuleTestBoard t(2, 1);
    t.Put(0, 0, ET::fire);
    BaseElement& water = t.Put(1, 0, ET::water);
    water.paraConductivity = 3;
    water.para0 = water.para1 = water.para2 = 50;
    const int32_t expected[] = {15, 15, 1425, 1400, 1375};
    for (int32_t temperature : expected) {
        t.Visit(1, 0);
        EXPECT_EQ(t.At(1, 0).temperature, temperature);
    }
    t.Put(0, 0, ET::air);
    t.board().Tile(1, 0).temperature = 120;
    for (int32_t temperature : {95, 95}) {
        t.Visit(1, 0);
        EXPECT_EQ(t.At(1, 0).temperature, temperature);
    }
}

// The uptake reads its neighbours' temperatures from the cell summaries: a temperature that the
// summary cannot hold comes from the record, and a temperature stored in the same pass is seen
// by the next cell's scan.
TEST(LiquidRules, HeatUptakeSeesEveryNeighbourTemperatureAsTheRecordHoldsIt)
{
    struct Case {
        const char* name;
        int32_t neighbourTemperature;
        int32_t expected;
    };
    const Case cases[] = {
        {"hot water from a loaded record", 40000, 40000 - 100 - 25},
        {"the summary's largest", 32767, 32767 - 100 - 25},
        {"just past it", 32768, 32768 - 100 - 25},
        {"far below zero gives nothing", -40000, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuleTestBoard t(2, 1);
        t.Put(0, 0, ET::water).temperature = c.neighbourTemperature;
        BaseElement& water = t.Put(1, 0, ET::water);
        water.paraConductivity = 1;
        water.para0 = water.para1 = water.para2 = 50;
        t.Visit(1, 0);
        EXPECT_EQ(t.At(1, 0).temperature, c.expected);
    }

    // Lava heats the middle water; the water on the right then takes the middle one's new
    // temperature, with no writable access to the board between the two visits.
    RuleTestBoard t(3, 1);
    t.Put(0, 0, ET::lava).temperature = 1500;
    for (int32_t x : {1, 2}) {
        BaseElement& water = t.Put(x, 0, ET::water);
        water.paraConductivity = 1;
        water.para0 = water.para1 = water.para2 = 50;
    }
    t.Visit(1, 0);
    t.Visit(2, 0);
    EXPECT_EQ(t.At(1, 0).temperature, 1470 - 25);
    EXPECT_EQ(t.At(2, 0).temperature, 1445 - 100 - 25);
}

TEST(LiquidRules, WaterBoilsAtOrAbove1001InThirtyPercentOfItsBoilTimerExpiries)
{
    const int32_t boils = RuleTestBoard::FindFrame([](VisitDraws& d) { return d.DrawPercent() < 30; });
    const int32_t keeps = RuleTestBoard::FindFrame([](VisitDraws& d) { return d.DrawPercent() >= 30; });
    const auto visitHot = [](int32_t temperature, int32_t rd) {
        RuleTestBoard t(1, 1);
        BaseElement& water = t.Put(0, 0, ET::water);
        water.temperature = temperature;
        water.para7 = 1;
        water.paraConductivity = 10;
        t.Visit(0, 0, rd);
        return t.At(0, 0);
    };
    // Boiled: vapor, its colour drawn with the second word.
    RuleTestBoard palettes(1, 1);
    VisitDraws d = RuleTestBoard::Draws(boils);
    d.DrawPercent();
    const Color32 vaporColour = palettes.Palettes().Color32Vapor[d.DrawInt(0, palettes.Palettes().Color32Vapor.length)];
    const BaseElement boiled = visitHot(1200, boils);
    EXPECT_EQ(boiled.elementType, ET::vapor);
    EXPECT_EQ(boiled.color, vaporColour);

    // Not this time: the boil timer re-arms from [10, 75) with the second word.
    VisitDraws k = RuleTestBoard::Draws(keeps);
    k.DrawPercent();
    const BaseElement kept = visitHot(1200, keeps);
    EXPECT_EQ(kept.elementType, ET::water);
    EXPECT_EQ(kept.para7, k.DrawInt(10, 75));
    EXPECT_EQ(kept.temperature, 1175);

    // Cooled to 1000 on this visit: the boil timer does not count.
    const BaseElement cool = visitHot(1025, boils);
    EXPECT_EQ(cool.elementType, ET::water);
    EXPECT_EQ(cool.para7, 1);
}

// Acid above a corrodible cell (wood) between two diamonds, with its corrosion timer running out.
TEST(LiquidRules, AcidEatsCorrodibleCellsBelowUntilItsCountIsUsedUp)
{
    const auto visitAcid = [](int32_t count, const char* beneath) {
        RuleTestBoard t(3, 2);
        t.Paint({"...", beneath}, Legend);
        BaseElement& acid = t.Put(1, 1, ET::acid);
        acid.para4 = count;
        acid.para5 = 1;
        acid.para1 = acid.para2 = acid.para3 = 100;
        acid.paraConductivity = 10;
        t.Visit(1, 1);
        return std::pair{t.At(1, 1), t.At(1, 0)};
    };
    {
        const auto [top, bottom] = visitAcid(2, "DwD");
        EXPECT_EQ(top.elementType, ET::air);
        EXPECT_EQ(bottom.elementType, ET::acid);
        EXPECT_EQ(bottom.para4, 1);
        EXPECT_EQ(bottom.y, 0);
        EXPECT_GE(bottom.para5, 50);
        EXPECT_LT(bottom.para5, 80);
    }
    {
        const auto [top, bottom] = visitAcid(0, "DwD");
        EXPECT_EQ(top.elementType, ET::air);
        EXPECT_EQ(bottom.elementType, ET::wood);
    }
    {
        const auto [top, bottom] = visitAcid(3, "DDD");
        EXPECT_EQ(top.elementType, ET::acid);
        EXPECT_EQ(top.para4, 3);
        EXPECT_EQ(bottom.elementType, ET::diamond);
    }
}

TEST(LiquidRules, NaOHNeutralisesAcidInPlaceAndMixesWithWater)
{
    {
        RuleTestBoard t(3, 3);
        t.Paint({"AAA", "ANA", "AAA"}, Legend);
        BaseElement& base = t.board().Tile(1, 1);
        base.para3 = 1;
        base.para1 = base.para2 = 100;
        t.Visit(1, 1);
        EXPECT_EQ(t.KindAt(1, 1), ET::NaCl);
        int32_t water = 0;
        for (const BaseElement& cell : t.board().Tiles()) {
            water += cell.elementType == ET::water ? 1 : 0;
        }
        EXPECT_EQ(water, 1);
    }
    {
        RuleTestBoard t(3, 3);
        t.Paint({"WWW", "WNW", "WWW"}, Legend);
        BaseElement& base = t.board().Tile(1, 1);
        base.para3 = 1;
        base.para1 = base.para2 = 100;
        t.Visit(1, 1);
        EXPECT_EQ(t.KindAt(1, 1), ET::water);
        int32_t bases = 0;
        for (const BaseElement& cell : t.board().Tiles()) {
            bases += cell.elementType == ET::NaOH ? 1 : 0;
        }
        EXPECT_EQ(bases, 1);
    }
}

TEST(LiquidRules, AcidAtRestChangesPlacesWithADrawnWaterNeighbourWhenItsDiffusionTimerRunsOut)
{
    for (int32_t timer : {1, 2}) {
        RuleTestBoard t(3, 3);
        t.Paint({"WWW", "WAW", "WWW"}, Legend);
        BaseElement& acid = t.board().Tile(1, 1);
        acid.para3 = timer;
        acid.para5 = 100;
        t.Visit(1, 1);
        int32_t acids = 0;
        for (const BaseElement& cell : t.board().Tiles()) {
            acids += cell.elementType == ET::acid ? 1 : 0;
        }
        EXPECT_EQ(acids, 1);
        EXPECT_EQ(t.KindAt(1, 1), timer == 1 ? ET::water : ET::acid) << timer;
    }
}

TEST(LiquidRules, PetrolBesideFireBurnsOrVanishesIntoASparkThreeRowsUp)
{
    // A spark number below 8: the petrol becomes air, a spark appears three rows up.
    {
        RuleTestBoard t(3, 5);
        t.Put(0, 0, ET::fire);
        t.Put(1, 0, ET::petrol).para4 = 3;
        t.Visit(1, 0);
        const JobPalettes p = t.Palettes();
        EXPECT_EQ(t.KindAt(1, 0), ET::air);
        EXPECT_EQ(t.At(1, 0).color, p.Color32Air[0]);
        const BaseElement& spark = t.At(1, 3);
        EXPECT_EQ(spark.elementType, ET::spark);
        EXPECT_EQ(spark.color, p.Color32Spark[0]);
        VisitDraws d = RuleTestBoard::Draws(1);
        EXPECT_EQ(spark.para4, d.DrawInt(1, 5));
    }
    // … unless that cell is Solid.
    {
        RuleTestBoard t(3, 5);
        t.Put(0, 0, ET::fire);
        t.Put(1, 3, ET::brick);
        t.Put(1, 0, ET::petrol).para4 = 7;
        t.Visit(1, 0);
        EXPECT_EQ(t.KindAt(1, 0), ET::air);
        EXPECT_EQ(t.KindAt(1, 3), ET::brick);
    }
    // Otherwise it catches fire, sets every air neighbour alight and does not move that visit.
    {
        RuleTestBoard t(3, 3);
        t.Put(0, 0, ET::fire);
        BaseElement& petrol = t.Put(1, 1, ET::petrol);
        petrol.para4 = 8;
        petrol.para3 = 100;
        t.Visit(1, 1);
        EXPECT_EQ(t.KindAt(1, 1), ET::petrol);
        EXPECT_EQ(t.At(1, 1).para5, 1);
        EXPECT_EQ(t.At(1, 1).para3, 99);
        for (int32_t x = 0; x < 3; ++x) {
            for (int32_t y = 0; y < 3; ++y) {
                if (x != 1 || y != 1) {
                    EXPECT_EQ(t.KindAt(x, y), ET::fire) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(t.At(2, 2).para1, 1);
    }
    // Burnt out: air with entry 0 of the air palette.
    {
        RuleTestBoard t(1, 1);
        BaseElement& petrol = t.Put(0, 0, ET::petrol);
        petrol.para5 = 1;
        petrol.para3 = 0;
        t.Visit(0, 0);
        EXPECT_EQ(t.KindAt(0, 0), ET::air);
        EXPECT_EQ(t.At(0, 0).color, t.Palettes().Color32Air[0]);
    }
}
