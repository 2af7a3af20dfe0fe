/*
 * Checks the rules for lava, liquid nitrogen and mercury by visiting single cells of small boards
 * and reading the result back. A test puts its cells down, sets the timer it cares about to 1 so
 * that it falls due, and keeps the other timers high so that they do not act. Where chance decides
 * the outcome, a frame is searched whose draws give the wanted value, so the bounds and the order
 * of the draws must match those of the rule.
 */
#include <gtest/gtest.h>

#include "MainGame/Scripts/GameLogic/Grid/Rules/LiquidSteps.h"
#include "Tests/Sandbox/LiquidGasTestBoard.h"

namespace {

using ET = ElementType;

// Finds a frame in which the first draw of a visit gives exactly the wanted value. The upper bound
// is exclusive: (5, 11) covers 5 to 10. This helps only if the timer under test is the first to
// draw in that visit, which is why the others are kept quiet.
int32_t FrameWithFirstDraw(int32_t min, int32_t max, int32_t value)
{
    return RuleTestBoard::FindFrame([&](VisitDraws& d) { return d.DrawInt(min, max) == value; });
}

// A lava cell of the given stage whose timers all stay quiet.
BaseElement& QuietLava(RuleTestBoard& t, int32_t x, int32_t y, int32_t stage)
{
    // The reference leads to the cell on the board, so a caller can set one timer to 1 afterwards
    // and make just that one fall due.
    BaseElement& lava = t.Put(x, y, ET::lava);
    lava.para6 = stage;
    lava.para0 = lava.para1 = lava.para2 = 100;
    lava.para3 = lava.para4 = lava.para5 = 100;
    return lava;
}

} // namespace

TEST(MoltenRules, RoundHalfEvenInSinglePrecision)
{
    // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Rounding halves up would
    // fail at 2.5, 4.5 and 10.5.
    const std::pair<float, int32_t> cases[] = {
        {2.5f, 2}, {3.5f, 4}, {4.5f, 4}, {7.5f, 8}, {10.5f, 10}, {13.5f, 14}, {3.0f, 3}, {2.4f, 2}, {2.6f, 3}};
    for (const auto& [value, rounded] : cases) {
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
    }
}

// The spill delay is the draw × (stage + 1); the cross delay (stage + 1) / 2 × the draw, rounded
// half to even in single precision.
TEST(MoltenRules, LavaSpillsAndLevelsMoreSlowlyAsItCools)
{
    // Rows are stages, columns are draws. At stage 2 a draw of 5 gives 7.5 and rounds up to 8,
    // while a draw of 7 gives 10.5 and rounds down to 10.
    const int32_t crossDelay[3][6] = {
        {2, 3, 4, 4, 4, 5},      // × 0.5 for draws 5 … 10
        {5, 6, 7, 8, 9, 10},     // × 1
        {8, 9, 10, 12, 14, 15},  // × 1.5
    };
    for (int32_t stage = 0; stage < 3; ++stage) {
        for (int32_t draw = 5; draw <= 10; ++draw) {
            SCOPED_TRACE("stage " + std::to_string(stage) + ", draw " + std::to_string(draw));
            RuleTestBoard t(1, 1);
            // On a board of one cell there is nowhere to flow, so the visit shows only the
            // re-armed delay.
            QuietLava(t, 0, 0, stage).para1 = 1;
            t.Visit(0, 0, FrameWithFirstDraw(5, 11, draw));
            EXPECT_EQ(t.At(0, 0).para1, crossDelay[stage][draw - 5]);
        }
        // The spill delay needs no rounding: a draw of 7 at stage 2 gives 7 × 3 = 21.
        for (int32_t draw = 6; draw <= 8; ++draw) {
            RuleTestBoard t(1, 1);
            QuietLava(t, 0, 0, stage).para2 = 1;
            t.Visit(0, 0, FrameWithFirstDraw(6, 9, draw));
            EXPECT_EQ(t.At(0, 0).para2, draw * (stage + 1)) << "stage " << stage;
        }
    }
}

// para3, para4 and para5 time one change each: stage 0 to 1, 1 to 2 and 2 to 3. The test sets the
// next of them to 1 before the visit that should cool the lava.
TEST(MoltenRules, LavaCoolsThroughItsStagesIntoRockThatDoesNothing)
{
    RuleTestBoard t(1, 1);
    const JobPalettes p = t.Palettes();
    BaseElement& lava = QuietLava(t, 0, 0, 0);
    lava.para3 = 1;
    t.Visit(0, 0);
    EXPECT_EQ(t.At(0, 0).para6, 1);
    EXPECT_EQ(t.At(0, 0).color, p.Color32Lava[1]);
    EXPECT_EQ(t.At(0, 0).temperature, 1500);

    t.board().Tile(0, 0).para4 = 1;
    t.Visit(0, 0);
    EXPECT_EQ(t.At(0, 0).para6, 2);
    EXPECT_EQ(t.At(0, 0).color, p.Color32Lava[2]);
    EXPECT_EQ(t.At(0, 0).temperature, 1300);

    t.board().Tile(0, 0).para5 = 1;
    t.Visit(0, 0);
    // This is a copy and not a reference, so that the comparison after the next visit sets the old
    // state against the new one rather than the cell against itself.
    const BaseElement rock = t.At(0, 0);
    EXPECT_EQ(rock.elementType, ET::lava);
    EXPECT_EQ(rock.para6, 3);
    EXPECT_EQ(rock.color, p.Color32Lava[3]);
    EXPECT_EQ(rock.substanceState, SubstanceState::Solid);
    EXPECT_EQ(rock.temperature, 10);
    EXPECT_TRUE(rock.isCanCorrode);
    EXPECT_FALSE(rock.isFire);
    t.Visit(0, 0);
    EXPECT_EQ(t.At(0, 0), rock);
}

TEST(MoltenRules, LavaLightsAFireAboveInFiveOfAThousandFallExpiries)
{
    for (bool lights : {true, false}) {
        RuleTestBoard t(1, 2);
        QuietLava(t, 0, 0, 0).para0 = 1;
        // A single draw from 0 to 999 decides: 0 to 4 light the fire, 5 and up leave the air
        // alone. One frame is searched for either side of the limit.
        const int32_t rd = RuleTestBoard::FindFrame([&](VisitDraws& d) { return (d.DrawInt(0, 1000) < 5) == lights; });
        t.Visit(0, 0, rd);
        EXPECT_EQ(t.KindAt(0, 1), lights ? ET::fire : ET::air);
    }
}

// Each channel c becomes the integer part of 255 + (c − 255) × 0.2 in single precision.
TEST(MoltenRules, LiquidNitrogenFreezesANeighbourAndKeepsWhatItWas)
{
    struct Case {
        Color32 before;
        Color32 frozen;
    };
    // In the first case 128 becomes 255 − 127 × 0.2 = 229.6 and is cut to 229. Alpha is blended
    // like the colours, as the second case shows with 0 turning into 204.
    const Case cases[] = {
        {{0, 128, 255, 255}, {204, 229, 255, 255}},
        {{10, 200, 254, 0}, {206, 244, 254, 204}},
    };
    for (const Case& c : cases) {
        RuleTestBoard t(2, 2);
        t.Put(1, 0, ET::sand, c.before);
        BaseElement& nitrogen = t.Put(0, 0, ET::liquidNitrogen);
        // Keeps the nitrogen from evaporating, which it could do here with air above it.
        nitrogen.para7 = 100;
        // Ring entry 6 (Right) is among the eight tries.
        const int32_t rd = RuleTestBoard::FindFrame([](VisitDraws& d) {
            bool hit = false;
            // Try k looks at ring entry (draw + k) % 8, so a draw of 20 at k = 2 gives 22 % 8 = 6.
            // Ending the draws at the first hit does no harm, as the answer is then known.
            for (int32_t k = 0; k < 8; ++k) {
                hit = hit || (d.DrawInt(0, 80) + k) % 8 == 6;
            }
            return hit;
        });
        t.Visit(0, 0, rd);
        const BaseElement& frozen = t.At(1, 0);
        EXPECT_EQ(frozen.elementType, ET::freezeSolid);
        EXPECT_EQ(frozen.color, c.frozen);
        // The cell carries its former kind in para0 and the red, green and blue from before the
        // blending in para1 to para3.
        EXPECT_EQ(frozen.para0, static_cast<int32_t>(ET::sand));
        EXPECT_EQ(frozen.para1, c.before.r);
        EXPECT_EQ(frozen.para2, c.before.g);
        EXPECT_EQ(frozen.para3, c.before.b);
        EXPECT_EQ(frozen.temperature, -1000);
    }
}

TEST(MoltenRules, LiquidNitrogenLeavesColdBurningExplosiveAndGasCellsUnfrozen)
{
    const ET ring[] = {ET::ice, ET::snow, ET::bomb, ET::meteor, ET::nuclearBomb, ET::grenade, ET::fire, ET::freezeSolid};
    const int32_t positions[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    // Which neighbours are tried depends on the frame, so a single visit could miss a kind that
    // wrongly freezes. Nineteen frames with eight tries each make that unlikely.
    for (int32_t rd = 1; rd < 20; ++rd) {
        RuleTestBoard t(3, 3);
        for (int32_t k = 0; k < 8; ++k) {
            t.Put(positions[k][0], positions[k][1], ring[k]);
        }
        BaseElement& nitrogen = t.Put(1, 1, ET::liquidNitrogen);
        nitrogen.para7 = 100;
        nitrogen.para0 = 100; // it would sink into the snow
        t.Visit(1, 1, rd);
        for (int32_t k = 0; k < 8; ++k) {
            EXPECT_EQ(t.KindAt(positions[k][0], positions[k][1]), ring[k]) << k;
        }
        // A fresh freeze writes −1000, so −2000 tells an untouched cell from one that was frozen a
        // second time.
        EXPECT_EQ(t.At(2, 2).temperature, -2000); // the freezeSolid was not frozen again
    }
}

TEST(MoltenRules, LiquidNitrogenEvaporatesOnlyWithSomethingElseAbove)
{
    struct Case {
        const char* name;
        int32_t height;
        ET above;
        ET becomes;
    };
    const Case cases[] = {
        {"air above", 2, ET::air, ET::Nitrogen},
        {"liquid nitrogen above", 2, ET::liquidNitrogen, ET::liquidNitrogen},
        {"top row", 1, ET::air, ET::liquidNitrogen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuleTestBoard t(1, c.height);
        if (c.height > 1) {
            t.Put(0, 1, c.above);
        }
        t.Put(0, 0, ET::liquidNitrogen).para7 = 1;
        t.Visit(0, 0);
        EXPECT_EQ(t.KindAt(0, 0), c.becomes);
        if (c.becomes == ET::Nitrogen) {
            EXPECT_EQ(t.At(0, 0).color, t.Palettes().Color32Nitrogen[0]);
        } else {
            // While evaporation is held back the timer stays at 1, so it is still due on the next
            // visit.
            EXPECT_EQ(t.At(0, 0).para7, 1);
        }
    }
}

// A mercury cell whose movement, amalgam and boil timers stay quiet during one visit.
BaseElement& QuietMercury(RuleTestBoard& t, int32_t x, int32_t y)
{
    // para6 and para8 are left as Put made them; a test that wants the amalgam or the boil timer
    // due sets it itself.
    BaseElement& mercury = t.Put(x, y, ET::mercury);
    mercury.para0 = mercury.para1 = mercury.para2 = 100;
    mercury.paraConductivity = 100;
    return mercury;
}

// para4 marks a charged cell, para5 holds the number of the wave and para3 the visits the charge
// still lasts. The right cell touches no thunder, so it can get wave 1 only from the middle one.
TEST(MoltenRules, MercuryTakesAChargeFromThunderAndPassesItOnByWave)
{
    RuleTestBoard t(3, 1);
    t.Put(0, 0, ET::thunder);
    QuietMercury(t, 1, 0);
    QuietMercury(t, 2, 0);
    t.Visit(1, 0);
    VisitDraws d = RuleTestBoard::Draws(1);
    const BaseElement& first = t.At(1, 0);
    EXPECT_EQ(first.para4, 1);
    EXPECT_EQ(first.para5, 1);
    EXPECT_EQ(first.para3, d.DrawInt(3, 5));
    EXPECT_EQ(first.color, (Color32{214, 240, 255, 255}));

    t.Visit(2, 0);
    EXPECT_EQ(t.At(2, 0).para4, 1);
    EXPECT_EQ(t.At(2, 0).para5, 1);

    // Once the charge has passed, the same wave does not come back from a neighbour.
    t.Put(0, 0, ET::air);
    // A charge lasts 3 or 4 visits, so four of them use up either.
    for (int32_t visit = 0; visit < 4; ++visit) {
        t.Visit(1, 0, 7 + visit);
    }
    EXPECT_EQ(t.At(1, 0).para4, 0);
    EXPECT_EQ(t.At(1, 0).para5, 1);
    // With the neighbour still charged, only the remembered wave number keeps this cell from
    // taking the charge again. Without that rule two neighbours could pass one wave back and forth
    // without end.
    t.board().Tile(2, 0).para3 = 100; // still charged with wave 1
    t.Visit(1, 0, 20);
    EXPECT_EQ(t.At(1, 0).para4, 0);
}

// Beside lasting thunder the charge drops for one visit between two charges, each of a new wave.
TEST(MoltenRules, MercuryThatLosesItsChargeTakesANewOneOnTheNextVisit)
{
    RuleTestBoard t(2, 1);
    t.Put(0, 0, ET::thunder);
    BaseElement& mercury = QuietMercury(t, 1, 0);
    // The charge is on its last visit and belongs to wave 2, so the one that follows must carry
    // number 3.
    mercury.para4 = 1;
    mercury.para3 = 1;
    mercury.para5 = 2;
    t.Visit(1, 0);
    EXPECT_EQ(t.At(1, 0).para4, 0);
    t.Visit(1, 0);
    EXPECT_EQ(t.At(1, 0).para4, 1);
    EXPECT_EQ(t.At(1, 0).para5, 3);
}

TEST(MoltenRules, MercuryDissolvesIntoMetalAndBoilsAt357)
{
    {
        // The mercury takes the metal's place and leaves air behind, so there is still one cell of
        // it.
        RuleTestBoard t(2, 1);
        t.Put(0, 0, ET::metal);
        QuietMercury(t, 1, 0).para6 = 1;
        t.Visit(1, 0);
        EXPECT_EQ(t.KindAt(0, 0), ET::mercury);
        EXPECT_EQ(t.KindAt(1, 0), ET::air);
        EXPECT_EQ(t.At(1, 0).color, t.Palettes().Color32Air[0]);
    }
    {
        // Without metal around, a spent amalgam timer only re-arms.
        RuleTestBoard t(2, 1);
        QuietMercury(t, 1, 0).para6 = 0;
        t.Visit(1, 0);
        EXPECT_EQ(t.KindAt(1, 0), ET::mercury);
        EXPECT_GE(t.At(1, 0).para6, 250);
        EXPECT_LT(t.At(1, 0).para6, 600);
    }
    {
        // 362 cools by 5 to 357 and the boil timer runs out.
        RuleTestBoard t(1, 1);
        BaseElement& hot = QuietMercury(t, 0, 0);
        hot.temperature = 362;
        hot.para8 = 1;
        t.Visit(0, 0);
        EXPECT_EQ(t.KindAt(0, 0), ET::mercuryVapor);
    }
    {
        RuleTestBoard t(1, 1);
        BaseElement& warm = QuietMercury(t, 0, 0);
        // 361 cools to 356, one short of boiling, and then para8 is not counted down either.
        warm.temperature = 361;
        warm.para8 = 1;
        t.Visit(0, 0);
        EXPECT_EQ(t.KindAt(0, 0), ET::mercury);
        EXPECT_EQ(t.At(0, 0).para8, 1);
    }
}

TEST(MoltenRules, MercuryHeatUptakeUsesItsOwnNumbers)
{
    struct Case {
        ET neighbour;
        int32_t neighbourTemperature;
        int32_t expected;
    };
    // The − 5 is the cooling of the same visit. Fire and flame both give 1000 here, lava its own
    // temperature less 30, water and thunder theirs less 10. Water at 50 gives nothing: the result
    // is 20, not 50 − 10 − 5 = 35.
    const Case cases[] = {
        {ET::fire, 1000, 1000 - 5},
        {ET::flame, 2200, 1000 - 5},
        {ET::lava, 1500, 1470 - 5},
        {ET::water, 60, 50 - 5},
        {ET::thunder, 4000, 3990 - 5},
        {ET::water, 50, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ElementTypeName(c.neighbour)));
        RuleTestBoard t(2, 1);
        t.Put(0, 0, c.neighbour).temperature = c.neighbourTemperature;
        // Makes the heat uptake due on this visit; the timer then re-arms to 6.
        QuietMercury(t, 1, 0).paraConductivity = 1;
        t.Visit(1, 0);
        EXPECT_EQ(t.At(1, 0).temperature, c.expected);
        EXPECT_EQ(t.At(1, 0).paraConductivity, 6);
    }
}
