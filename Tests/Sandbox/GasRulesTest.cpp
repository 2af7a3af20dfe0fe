/*
 * Checks the gas rules one visit at a time on tiny boards. A test puts down a few cells, sets the
 * para timers so that the rule in question is the one that acts, visits a cell and reads the board
 * back. Where a rule hangs on a percent draw, a frame number giving the wanted draw is searched
 * for first, so both outcomes are tested exactly instead of by statistics.
 */
#include <gtest/gtest.h>

#include "Tests/Sandbox/LiquidGasTestBoard.h"

namespace {

using ET = ElementType;

// With below true the first draw is under p, otherwise it is p or more: (false, 15) gives a draw
// from 15 up. Later draws are left open, so this settles a rule only if that rule takes the
// visit's first draw.
int32_t FrameWithFirstPercent(bool below, int32_t p)
{
    return RuleTestBoard::FindFrame([&](VisitDraws& d) { return (d.DrawPercent() < p) == below; });
}

// Motion timers that stay quiet during one visit.
void Hold(BaseElement& gas)
{
    // A timer at 1 runs out on the visit, so 100 is far from due. para3 is not set here; tests of
    // gases that keep their lifetime there set it themselves.
    gas.para0 = gas.para1 = gas.para2 = 100;
}

} // namespace

// vapor and acidGas condense in 15 % of their visits under a ceiling; elsewhere they draw nothing.
TEST(GasRules, CondensationUnderACeiling)
{
    struct Case {
        ET gas;
        ET above; // air with `offBoard`: the gas sits on the top row
        bool offBoard;
        ET condensesInto; // air: never condenses here
    };
    const Case cases[] = {
        {ET::vapor, ET::air, true, ET::water},
        {ET::vapor, ET::brick, false, ET::water},
        {ET::vapor, ET::neon, false, ET::water},
        {ET::vapor, ET::Nitrogen, false, ET::water},
        {ET::vapor, ET::air, false, ET::air},
        {ET::vapor, ET::water, false, ET::air},
        {ET::acidGas, ET::air, true, ET::acid},
        {ET::acidGas, ET::brick, false, ET::acid},
        {ET::acidGas, ET::methane, false, ET::air},
    };
    for (const Case& c : cases) {
        for (bool drawBelow15 : {true, false}) {
            SCOPED_TRACE(std::string(ElementTypeName(c.gas)) + " under " +
                (c.offBoard ? "the top edge" : std::string(ElementTypeName(c.above))) +
                (drawBelow15 ? ", draw below 15" : ", draw 15 or more"));
            // One row is enough for the top edge case: the gas then has no cell above it, and
            // c.above is not placed.
            RuleTestBoard t(1, c.offBoard ? 1 : 2);
            if (!c.offBoard) {
                t.Put(0, 1, c.above);
            }
            BaseElement& gas = t.Put(0, 0, c.gas);
            Hold(gas);
            t.Visit(0, 0, FrameWithFirstPercent(drawBelow15, 15));
            // A new water or acid cell takes the vapor's rise timer and may swap with a gas above.
            const bool condenses = drawBelow15 && c.condensesInto != ET::air;
            // Both outcomes are accepted: vapor under Nitrogen may end as water below Nitrogen, or
            // as water above with Nitrogen below. Checking gasLeft as well catches a gas that
            // turned into some third kind.
            const bool gasLeft = t.KindAt(0, 0) == c.gas;
            const bool condensed = t.KindAt(0, 0) == c.condensesInto ||
                (!c.offBoard && t.KindAt(0, 1) == c.condensesInto && t.KindAt(0, 0) == c.above);
            EXPECT_EQ(gasLeft, !condenses);
            EXPECT_EQ(condensed, condenses);
        }
    }

    // Under methane the new water cell rises with the vapor's timer and may swap with the methane.
    RuleTestBoard t(1, 2);
    t.Put(0, 1, ET::methane);
    // para2 is the vapor's lifetime; at 0 it would turn into air instead of condensing.
    t.Put(0, 0, ET::vapor).para2 = 100;
    t.Visit(0, 0, FrameWithFirstPercent(true, 15));
    EXPECT_EQ(t.KindAt(0, 1), ET::water);
    EXPECT_EQ(t.KindAt(0, 0), ET::methane);
}

TEST(GasRules, VaporRisesIntoAnyGasOthersOnlyIntoAir)
{
    struct Case {
        ET gas;
        ET above;
        bool rises;
    };
    const Case cases[] = {
        {ET::vapor, ET::air, true},
        {ET::vapor, ET::fire, true},
        {ET::vapor, ET::carbonDioxide, true},
        {ET::vapor, ET::water, false},
        {ET::acidGas, ET::vapor, true},
        {ET::methane, ET::air, true},
        {ET::methane, ET::vapor, false},
        {ET::neon, ET::methane, false},
        {ET::mercuryVapor, ET::air, true},
        {ET::mercuryVapor, ET::methane, false},
    };
    // A draw of 15 or more rules out condensing, so a change in the upper cell comes from rising.
    const int32_t noCondensing = FrameWithFirstPercent(false, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ElementTypeName(c.gas)) + " under " + std::string(ElementTypeName(c.above)));
        RuleTestBoard t(1, 2);
        t.Put(0, 1, c.above);
        BaseElement& gas = t.Put(0, 0, c.gas);
        Hold(gas);
        // Set after Hold, which would overwrite it: the rise timer runs out on this visit while
        // the other two stay quiet.
        gas.para0 = 1;
        gas.para3 = 100; // lifetime of mercuryVapor
        t.Visit(0, 0, noCondensing);
        EXPECT_EQ(t.KindAt(0, 1), c.rises ? c.gas : c.above);
    }
}

TEST(GasRules, MethaneBesideABurningCellBecomesFireWithLifetime40)
{
    RuleTestBoard t(3, 3);
    // (2, 2) touches the methane only at a corner, so the case also shows that diagonal neighbours
    // count.
    t.Put(2, 2, ET::lava); // burning, whatever the temperature
    t.board().Tile(2, 2).temperature = 0;
    t.Put(1, 1, ET::methane);
    t.Visit(1, 1);
    EXPECT_EQ(t.KindAt(1, 1), ET::fire);
    EXPECT_EQ(t.At(1, 1).para0, 40);

    // The reverse case: very hot water does not light methane, because the neighbour's kind
    // decides and not its heat. Hold keeps the methane from drifting off the cell that is checked.
    RuleTestBoard hot(3, 3);
    hot.Put(2, 2, ET::water).temperature = 3000;
    Hold(hot.Put(1, 1, ET::methane));
    hot.Visit(1, 1);
    EXPECT_EQ(hot.KindAt(1, 1), ET::methane);
}

TEST(GasRules, CarbonDioxideSinksThroughLighterGasesOnly)
{
    struct Case {
        ET below;
        bool sinks;
    };
    const Case cases[] = {
        {ET::air, true},
        {ET::methane, true},
        {ET::vapor, true},
        {ET::carbonDioxide, false},
        {ET::water, false},
        {ET::sand, false},
        {ET::brick, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ElementTypeName(c.below)));
        RuleTestBoard t(1, 2);
        t.Put(0, 0, c.below);
        BaseElement& gas = t.Put(0, 1, ET::carbonDioxide);
        // para0 is the sink timer, due on this visit. para3 is the lifetime, which would turn the
        // gas into air at 1.
        gas.para0 = 1;
        gas.para1 = gas.para3 = 100;
        t.Visit(0, 1);
        EXPECT_EQ(t.KindAt(0, 0), c.sinks ? ET::carbonDioxide : c.below);
    }
}

TEST(GasRules, CarbonDioxidePutsOutFireInSixtyPercentOfItsVisits)
{
    for (bool below60 : {true, false}) {
        RuleTestBoard t(2, 1);
        t.Put(0, 0, ET::fire);
        BaseElement& gas = t.Put(1, 0, ET::carbonDioxide);
        // With its timers held the gas neither moves nor expires, which leaves the draw against
        // the fire to decide.
        gas.para0 = gas.para1 = gas.para3 = 100;
        t.Visit(1, 0, FrameWithFirstPercent(below60, 60));
        EXPECT_EQ(t.KindAt(0, 0), below60 ? ET::air : ET::fire);
        if (below60) {
            EXPECT_EQ(t.At(0, 0).color, t.Palettes().Color32Air[0]);
        }
    }
}

TEST(GasRules, ThunderLightsNeonForThreeVisitsAndTheLightRunsOnByWave)
{
    RuleTestBoard t(3, 1);
    t.Put(0, 0, ET::thunder);
    Hold(t.Put(1, 0, ET::neon));
    Hold(t.Put(2, 0, ET::Nitrogen));
    const JobPalettes p = t.Palettes();

    // Beside thunder the neon is lit (para4 1), takes wave 1 (para5) and gets three visits of
    // light (para3 3).
    t.Visit(1, 0);
    EXPECT_EQ(t.At(1, 0).para4, 1);
    EXPECT_EQ(t.At(1, 0).para5, 1);
    EXPECT_EQ(t.At(1, 0).para3, 3);
    EXPECT_EQ(t.At(1, 0).color, p.Color32Neon[1]);

    // The Nitrogen beside it takes the wave; with the same wave it would not.
    t.Visit(2, 0);
    EXPECT_EQ(t.At(2, 0).para4, 1);
    EXPECT_EQ(t.At(2, 0).para5, 1);
    EXPECT_EQ(t.At(2, 0).color, p.Color32Nitrogen[1]);

    // The thunder must go first, or it could light the neon again. The neon is then lit before
    // each of the three visits and dark after the third. The Nitrogen, though still lit, has the
    // same wave 1 and so cannot renew the light.
    t.Put(0, 0, ET::air);
    for (int32_t visit = 0; visit < 3; ++visit) {
        EXPECT_EQ(t.At(1, 0).para4, 1);
        t.Visit(1, 0);
    }
    EXPECT_EQ(t.At(1, 0).para4, 0);
    EXPECT_EQ(t.At(1, 0).color, p.Color32Neon[0]);
    // A gas takes light only from a lit neighbour with a higher wave. Earlier the Nitrogen at 0
    // took it from the neon at 1; now the neon at 1 faces a lit Nitrogen at 0 and stays dark.
    t.board().Tile(2, 0).para5 = 0;
    t.board().Tile(2, 0).para4 = 1;
    t.Visit(1, 0); // wave 1 of the neon is not below the Nitrogen's 0
    EXPECT_EQ(t.At(1, 0).para4, 0);
}

TEST(GasRules, MercuryVaporCondensesBesideColdAndPoisonsCreatures)
{
    for (bool below12 : {true, false}) {
        RuleTestBoard t(3, 1);
        t.Put(0, 0, ET::ice);
        t.Put(2, 0, ET::fish);
        BaseElement& gas = t.Put(1, 0, ET::mercuryVapor);
        Hold(gas);
        gas.para3 = 100;
        // Ring order meets the ice (Left) before the fish (Right): the first word decides the
        // condensing, the second the poisoning.
        const int32_t rd = RuleTestBoard::FindFrame([&](VisitDraws& d) {
            // Both draws are taken before the comparison, in the order the rule takes them. With
            // both under 12, one visit condenses the vapor and still poisons the fish.
            const bool cold = d.DrawPercent() < 12;
            const bool poison = d.DrawPercent() < 12;
            return cold == below12 && poison == below12;
        });
        t.Visit(1, 0, rd);
        EXPECT_EQ(t.KindAt(1, 0), below12 ? ET::mercury : ET::mercuryVapor);
        EXPECT_EQ(t.KindAt(2, 0), below12 ? ET::ash : ET::fish);
    }
}

TEST(GasRules, SpentLifetimeTurnsGasesIntoAirOrMercury)
{
    struct Case {
        ET gas;
        int32_t BaseElement::*lifetime;
        int32_t value;
        ET becomes;
    };
    // vapor and acidGas are spent with para2 at 0, the other two on a visit that finds para3 at 1.
    const Case cases[] = {
        {ET::vapor, &BaseElement::para2, 0, ET::air},
        {ET::acidGas, &BaseElement::para2, 0, ET::air},
        {ET::carbonDioxide, &BaseElement::para3, 1, ET::air},
        {ET::mercuryVapor, &BaseElement::para3, 1, ET::mercury},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ElementTypeName(c.gas)));
        RuleTestBoard t(3, 3);
        // Brick on all sides leaves the gas nowhere to move, so the result stays at (1, 1).
        t.Paint({"###", "###", "###"}, [](char) { return ET::brick; });
        BaseElement& gas = t.Put(1, 1, c.gas);
        gas.*c.lifetime = c.value;
        // Brick above is a ceiling, so a draw under 15 could condense vapor or acidGas before the
        // lifetime shows.
        t.Visit(1, 1, FrameWithFirstPercent(false, 15));
        EXPECT_EQ(t.KindAt(1, 1), c.becomes);
        if (c.becomes == ET::air) {
            EXPECT_EQ(t.At(1, 1).color, t.Palettes().Color32Air[0]);
        }
    }
}
