/*
 * Checks the rules for metal, rust, Sodium, the magnet, the UV lamp and fluorite one visit at a
 * time. A test lays a few cells on a small board, sets the para timers it needs, visits a cell and
 * reads the board back, often for a table of cases. A timer set to 1 is generally due on the visit
 * under test, while larger values keep other effects quiet. Where the outcome hangs on random
 * draws, FrameWhere first finds a frame number whose stream gives the wanted ones, and Visit
 * receives that number, so these tests depend on the order in which a rule draws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Tests/Sandbox/SingleVisit.h"

using ET = ElementType;

namespace {

// The first frame number whose visit stream (step 0) gives draws that `accept` takes; the
// stream is handed over fresh.
int32_t FrameWhere(const std::function<bool(XorShift32&)>& accept)
{
    // Each candidate gets its own stream, so a predicate may consume draws without shifting the
    // next attempt. The search has no upper limit: some seed must satisfy `accept`.
    for (int32_t rd = 1;; ++rd) {
        XorShift32 stream(static_cast<uint32_t>(rd));
        if (accept(stream)) {
            return rd;
        }
    }
}

// The palette is chosen by a pointer to member, so a test can name the entry it expects instead of
// spelling out a colour.
Color32 PaletteEntry(SingleVisitBoard& b, PaletteView JobPalettes::*palette, int32_t k)
{
    const TranformationTileJob job = b.board().MakeJob();
    return (job.*palette)[k];
}

} // namespace

TEST(MetalRules, HeatComesFromFireAndFromNeighboursAboveFiftyDegreesEveryConductivityVisits)
{
    struct Case {
        ET kind;
        ET neighbour;
        int32_t neighbourTemperature;
        int32_t ownTemperature;
        int32_t timer; // paraConductivity before the visit
        int32_t temperature;
        int32_t timerAfter;
    };
    // A brick offers its own temperature less 10, so 60 gives 50. Cooling takes 5 only from a cell
    // above 100, so that row stays at 50. A visit that heats restarts the timer, at 15 for metal
    // and at 40 for rust.
    const Case cases[] = {
        {ET::metal, ET::fire, 1000, 10, 0, 1445, 15}, // 1450, then this visit's cooling
        {ET::metal, ET::brick, 60, 10, 0, 50, 15},
        {ET::metal, ET::brick, 50, 10, 0, 10, 0},    // must be above 50: not heated
        {ET::metal, ET::fire, 1000, 10, 5, 10, 4},   // heated, but its timer still runs
        {ET::rust, ET::fire, 1000, 10, 1, 1445, 40}, // rust's conductivity is its timer
        {ET::metal, ET::brick, 300, 500, 0, 495, 0}, // cooler neighbour: no heat, cooling only
        {ET::metal, ET::air, 20, 100, 0, 100, 0},    // cooling starts at 101
        {ET::metal, ET::air, 20, 101, 0, 96, 0},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        BaseElement& cell = b.Put(1, 1, c.kind);
        cell.temperature = c.ownTemperature;
        cell.paraConductivity = c.timer;
        // The neighbour stands on a diagonal, so the rule has to look beyond the four cells that
        // share an edge.
        b.Put(2, 2, c.neighbour).temperature = c.neighbourTemperature;
        b.Visit(1, 1);
        EXPECT_EQ(b.At(1, 1).temperature, c.temperature) << ElementTypeName(c.kind) << " by " << c.neighbourTemperature;
        EXPECT_EQ(b.At(1, 1).paraConductivity, c.timerAfter) << ElementTypeName(c.kind);
    }
}

TEST(MetalRules, TheTargetFollowsTheHottestNeighbourInRingOrder)
{
    SingleVisitBoard b(3, 3);
    b.Put(1, 1, ET::metal).paraConductivity = 0;
    b.Put(1, 0, ET::brick).temperature = 300; // Down, first in ring order: target 290
    b.Put(0, 1, ET::brick).temperature = 290; // not above 290
    b.Put(2, 1, ET::brick).temperature = 400; // Right, later: target 390
    b.Visit(1, 1);
    // The Right brick's 390 less 5 for cooling. Had the first warm neighbour settled the target,
    // this would be 285.
    EXPECT_EQ(b.At(1, 1).temperature, 385);
}

TEST(MetalRules, MetalBesideSaltRustsWhenItsTimerReachesZero)
{
    struct Case {
        ET kind;
        int32_t timer;
        ET kindAfter;
    };
    const Case cases[] = {
        {ET::metal, 0, ET::metal}, // draws a new timer first
        {ET::metal, 5, ET::metal},
        {ET::metal, 1, ET::rust},
        {ET::rust, 1, ET::rust}, // rust never changes
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        b.Put(1, 1, c.kind).para0 = c.timer;
        // Salt on a diagonal is contact enough.
        b.Put(0, 0, ET::NaCl);
        b.Visit(1, 1);
        EXPECT_EQ(b.At(1, 1).elementType, c.kindAfter) << c.timer;
        if (c.kind == ET::metal && c.timer == 0) {
            // The fresh timer lies in 400 to 899; drawing it does not rust the metal on the same
            // visit.
            EXPECT_GE(b.At(1, 1).para0, 400);
            EXPECT_LT(b.At(1, 1).para0, 900);
        } else if (c.timer == 5) {
            EXPECT_EQ(b.At(1, 1).para0, 4);
        }
    }
    // Without salt the timer stands still.
    SingleVisitBoard b(3, 3);
    b.Put(1, 1, ET::metal).para0 = 1;
    b.Visit(1, 1);
    EXPECT_EQ(b.At(1, 1).elementType, ET::metal);
    EXPECT_EQ(b.At(1, 1).para0, 1);
}

TEST(MetalRules, DrySodiumFallsAndStartsReactingOnTouchingWater)
{
    SingleVisitBoard b(3, 4);
    b.Put(1, 3, ET::Sodium);
    b.Visit(1, 3);
    EXPECT_EQ(b.At(1, 2).elementType, ET::Sodium);
    EXPECT_EQ(b.At(1, 2).para5, 0);

    // The water is diagonal to the sodium, and the cell straight below stays air. The sodium may
    // therefore fall on the same visit that starts its reaction, which is why both places are
    // searched below.
    b.Put(0, 1, ET::water);
    b.Visit(1, 2);
    const BaseElement& sodium = b.At(1, 2).elementType == ET::Sodium ? b.At(1, 2) : b.At(1, 1);
    ASSERT_EQ(sodium.elementType, ET::Sodium);
    // para5 at 1 marks sodium that is reacting, and para1 is then its countdown to the blast,
    // started between 30 and 89.
    EXPECT_EQ(sodium.para5, 1);
    EXPECT_GE(sodium.para1, 30);
    EXPECT_LT(sodium.para1, 90);
}

TEST(MetalRules, SodiumBlastLeavesItsProductAndSparesSolidsPowdersAndSodium)
{
    struct Case {
        ET liquid;
        ET product;
    };
    const Case cases[] = {{ET::acid, ET::NaCl}, {ET::water, ET::NaOH}, {ET::NaOH, ET::NaOH}, {ET::petrol, ET::air}};
    // The first draw is the fizz of the liquid below (ring order starts Down): keep it liquid.
    const int32_t rd = FrameWhere([](XorShift32& s) { return s.DrawInt(0, 1000) >= 70; });
    for (const Case& c : cases) {
        SingleVisitBoard b(13, 13);
        BaseElement& sodium = b.Put(6, 6, ET::Sodium);
        sodium.para5 = 1;
        sodium.para1 = 1; // the countdown runs out on this visit
        sodium.para3 = 500;
        // The timers that have no part in the blast are kept far from zero, so that nothing else
        // moves or ends the sodium first.
        sodium.para2 = sodium.para4 = sodium.para7 = sodium.para8 = 50;
        b.Put(6, 5, c.liquid);
        for (int32_t x = 0; x < 13; ++x) {
            // The row two cells above the sodium repeats brick, sand, Sodium: one solid, one
            // powder and the blast's own kind, each of which must come through unchanged.
            b.Put(x, 8, x % 3 == 0 ? ET::brick : x % 3 == 1 ? ET::sand : ET::Sodium);
        }
        b.Visit(6, 6, rd);
        EXPECT_EQ(b.At(6, 6).elementType, c.product) << ElementTypeName(c.liquid);
        for (int32_t x = 0; x < 13; ++x) {
            const ET expected = x % 3 == 0 ? ET::brick : x % 3 == 1 ? ET::sand : ET::Sodium;
            EXPECT_EQ(b.At(x, 8).elementType, expected) << x;
        }
        // Dozens of air cells in the disc: at 40 % some of them burn.
        EXPECT_GT(b.Count(ET::fire) + b.Count(ET::spark), 0);
    }
}

// para3 is the life of reacting sodium. It runs out here while the blast countdown still has 40 to
// go, so the cell ends quietly as air.
TEST(MetalRules, SpentSodiumBecomesAir)
{
    SingleVisitBoard b(3, 3);
    BaseElement& sodium = b.Put(1, 1, ET::Sodium);
    sodium.para5 = 1;
    sodium.para3 = 1;
    sodium.para1 = 40;
    b.Visit(1, 1);
    EXPECT_EQ(b.At(1, 1).elementType, ET::air);
}

TEST(MetalRules, ReactingSodiumFloatsUpSinksThroughGasAndSkatesAlongTheSurface)
{
    struct Case {
        const char* name;
        ET up;
        ET down;
        ET left;
        int32_t floatTimer;
        int32_t skateTimer;
        int32_t x; // where the sodium ends
        int32_t y;
        int32_t direction;
    };
    // Direction 1 is left and 2 is right. With its skate timer due, sodium over water moves to x =
    // 0 if the left cell is air; against a brick it stays and only turns to 2. Sinking through air
    // waits for neither timer, as both stand at 9.
    const Case cases[] = {
        {"floats", ET::water, ET::water, ET::brick, 1, 9, 1, 2, 1},
        {"sinks", ET::brick, ET::air, ET::brick, 9, 9, 1, 0, 1},
        {"skates", ET::brick, ET::water, ET::air, 9, 1, 0, 1, 1},
        {"turns", ET::brick, ET::water, ET::brick, 9, 1, 1, 1, 2},
        {"waits", ET::brick, ET::water, ET::air, 9, 5, 1, 1, 1},
    };
    // The fizz draws first, one per liquid neighbour in ring order: keep Down and Up liquid.
    const int32_t rd = FrameWhere([](XorShift32& s) { return s.DrawInt(0, 1000) >= 70 && s.DrawInt(0, 1000) >= 70; });
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        for (int32_t x = 0; x < 3; ++x) {
            for (int32_t y = 0; y < 3; ++y) {
                b.Put(x, y, ET::brick);
            }
        }
        // Only these three cells are replaced; the right side and the corners stay brick, so the
        // sodium has no way out but the ones the case names.
        b.Put(1, 2, c.up);
        b.Put(1, 0, c.down);
        b.Put(0, 1, c.left);
        BaseElement& sodium = b.Put(1, 1, ET::Sodium);
        sodium.para5 = 1;
        sodium.para1 = sodium.para2 = sodium.para3 = sodium.para4 = 50;
        sodium.para6 = 1;
        sodium.para7 = c.skateTimer;
        sodium.para8 = c.floatTimer;
        b.Visit(1, 1, rd);
        const BaseElement& at = b.At(c.x, c.y);
        ASSERT_EQ(at.elementType, ET::Sodium) << c.name;
        EXPECT_EQ(at.para6, c.direction) << c.name;
    }
}

TEST(MetalRules, MagnetHoldsAndPullsFilingsAlongBothAxes)
{
    // Draws of the pull visit: the new pull timer, then one percent per filing.
    const int32_t pulls = FrameWhere([](XorShift32& s) { s.DrawInt(2, 5); return s.DrawInt(0, 100) < 70; });
    const int32_t holds = FrameWhere([](XorShift32& s) { s.DrawInt(2, 5); return s.DrawInt(0, 100) >= 70; });
    for (const int32_t rd : {pulls, holds}) {
        SingleVisitBoard b(9, 9);
        b.Put(4, 4, ET::magnet).para0 = 1;
        b.Put(7, 7, ET::ironFilings);
        b.Visit(4, 4, rd);
        const BaseElement& filing = rd == pulls ? b.At(6, 6) : b.At(7, 7);
        ASSERT_EQ(filing.elementType, ET::ironFilings) << rd;
        // The filing is held for 12 whether or not it is pulled, so both frame numbers must give
        // this value.
        EXPECT_EQ(filing.para2, 12);
        // The record's own x has to agree with the cell it now sits in, and the count below shows
        // that the filing was moved and not copied.
        EXPECT_EQ(filing.x, rd == pulls ? 6 : 7);
        EXPECT_EQ(b.Count(ET::ironFilings), 1);
        EXPECT_GE(b.At(4, 4).para0, 2);
    }
}

TEST(MetalRules, AFilingPulledOverABombLeavesTheBombItsLiveSlotAtItsNewPlace)
{
    const int32_t pulls = FrameWhere([](XorShift32& s) { s.DrawInt(2, 5); return s.DrawInt(0, 100) < 70; });
    SingleVisitBoard b(9, 9);
    b.Put(4, 4, ET::magnet).para0 = 1;
    b.Put(4, 6, ET::ironFilings);
    b.Put(4, 5, ET::bomb);
    b.GiveSlot(4, 5, 3);
    b.Visit(4, 4, pulls);
    EXPECT_EQ(b.At(4, 5).elementType, ET::ironFilings);
    // The pull swaps the two cells: the filing goes from y = 6 to 5 and the bomb from 5 to 6, so
    // slot 3 must stay live and follow it to 6.
    EXPECT_EQ(b.At(4, 6).elementType, ET::bomb);
    EXPECT_TRUE(b.board().IndexObjectScreens()[3]);
    EXPECT_EQ(b.board().PosYObjects()[3], 6);
}

TEST(MetalRules, UvLampChargesFluoriteItCanSee)
{
    struct Case {
        ET between;
        bool charged;
    };
    const Case cases[] = {
        {ET::air, true}, {ET::glass, true}, {ET::diamond, true}, {ET::water, true},
        {ET::brick, false}, {ET::sand, false},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(9, 3);
        BaseElement& lamp = b.Put(0, 1, ET::uvLamp);
        lamp.para0 = 1;
        lamp.para1 = 5;
        lamp.para2 = 5;
        // The obstacle fills one cell of the straight line between lamp and fluorite. The rows
        // above and below stay open, so a brick there blocks the light without closing the board
        // off.
        b.Put(3, 1, c.between);
        b.Put(6, 1, ET::fluorite);
        b.Visit(0, 1);
        EXPECT_EQ(b.At(6, 1).para1 == 120, c.charged) << ElementTypeName(c.between);
        EXPECT_EQ(b.At(0, 1).elementType, ET::uvLamp);
    }
    // A lamp at the end of its life becomes air and charges nothing.
    SingleVisitBoard b(4, 1);
    BaseElement& lamp = b.Put(0, 0, ET::uvLamp);
    lamp.para0 = 1;
    // The end of life comes first: the lamp's charging timer is due on this same visit, yet the
    // fluorite gets nothing.
    lamp.para2 = 1;
    b.Put(2, 0, ET::fluorite);
    b.Visit(0, 0);
    EXPECT_EQ(b.At(0, 0).elementType, ET::air);
    EXPECT_EQ(b.At(2, 0).para1, 0);
}

TEST(MetalRules, FluoriteChargeSpreadsAlongARowLosingTenPerCell)
{
    SingleVisitBoard b(6, 1);
    for (int32_t x = 0; x < 6; ++x) {
        b.Put(x, 0, ET::fluorite);
    }
    b.board().Tile(0, 0).para1 = 121; // fades to 120 on its visit, then spreads
    // Each cell fades by one on its own visit before it passes its charge on.
    const int32_t expected[] = {120, 110, 99, 88, 77, 66};
    for (int32_t x = 0; x < 5; ++x) {
        b.board().Tile(x, 0).para0 = 1;
        b.Visit(x, 0);
        EXPECT_EQ(b.At(x + 1, 0).para1, expected[x + 1]) << x;
    }
    // A neighbour that holds more than the share keeps its own.
    b.board().Tile(1, 0).para0 = 1;
    // Cell 1 fades from 109 to 108 and offers 98, less than the 120 that cell 0 holds.
    b.Visit(1, 0);
    EXPECT_EQ(b.At(0, 0).para1, 120);
}

TEST(MetalRules, FluoriteGlowsInCheckerboardBandsOfItsCharge)
{
    struct Case {
        int32_t charge; // after this visit's fade
        int32_t entry;  // on an even square
    };
    const Case cases[] = {{0, 0}, {1, 2}, {60, 2}, {61, 4}, {90, 4}, {91, 6}, {120, 6}};
    for (const Case& c : cases) {
        for (int32_t x : {0, 1}) {
            SingleVisitBoard b(2, 1);
            BaseElement& cell = b.Put(x, 0, ET::fluorite);
            // One more than the wanted charge, because the visit fades it before choosing the
            // colour: 62 becomes 61 and shows entry 4, or 5 on the odd square. An empty cell
            // starts at 0 and must not drop below it.
            cell.para1 = c.charge == 0 ? 0 : c.charge + 1;
            cell.para0 = 5;
            b.Visit(x, 0);
            EXPECT_EQ(b.At(x, 0).para1, c.charge);
            EXPECT_EQ(b.At(x, 0).color, PaletteEntry(b, &JobPalettes::Color32Fluorite, c.entry + x)) << c.charge;
        }
    }
}

TEST(MetalRules, FluoriteMeltsBesideHeatAndTakesChargeFromNeon)
{
    struct Case {
        ET neighbour;
        ET kindAfter;
        int32_t charge;
    };
    // Lava and fire melt the fluorite, but melting glass does not. The charge is compared only
    // where the cell is still fluorite.
    const Case cases[] = {
        {ET::lava, ET::meltingGlass, 0},
        {ET::fire, ET::meltingGlass, 0},
        {ET::meltingGlass, ET::fluorite, 0},
        {ET::neon, ET::fluorite, 72},
        {ET::thunderPoint, ET::fluorite, 72},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        b.Put(1, 1, ET::fluorite).para0 = 1;
        b.Put(1, 2, c.neighbour);
        b.Visit(1, 1);
        EXPECT_EQ(b.At(1, 1).elementType, c.kindAfter) << ElementTypeName(c.neighbour);
        if (c.kindAfter == ET::fluorite) {
            EXPECT_EQ(b.At(1, 1).para1, c.charge) << ElementTypeName(c.neighbour);
        }
    }
}
