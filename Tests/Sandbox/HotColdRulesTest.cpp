/*
 * Runs the rules for ice, snow, frozen solids, glass and molten glass on tiny boards, mostly one
 * visit at a time. A test types the cells, writes their timers and temperatures directly, visits a
 * chosen cell and reads back what it became. A timer set to 1 runs out on the next visit that
 * counts it, which keeps the setups short. Where a rule draws random numbers, the test picks a
 * frame number whose draws suit it and replays the same stream to work out the expected values.
 */
#include <gtest/gtest.h>

#include "Tests/Sandbox/LiquidGasTestBoard.h"

namespace {

using ET = ElementType;

ElementType AllIce(char c)
{
    return c == 'I' ? ET::ice : ET::air;
}

} // namespace

TEST(HotColdRules, IceBesideFireHalvesItsThawTimerTruncated)
{
    struct Case {
        int32_t before;
        int32_t after;
        ET becomes;
    };
    // One is taken off for the visit and the rest is halved: 100 gives 99 / 2 = 49, and 4 gives 3
    // / 2 = 1. From 2 the result is 1 / 2 = 0, and at zero or below the ice turns to water.
    const Case cases[] = {
        {100, 49, ET::ice},
        {51, 25, ET::ice},
        {4, 1, ET::ice},
        {2, 0, ET::water},
        {1, 0, ET::water},
        {-2, -1, ET::water}, // (−3) / 2 truncates toward zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        RuleTestBoard t(2, 1);
        t.Put(1, 0, ET::fire);
        t.Put(0, 0, ET::ice).para0 = c.before;
        t.Visit(0, 0);
        EXPECT_EQ(t.KindAt(0, 0), c.becomes);
        // The remaining timer is compared only while the cell is still ice; in the water rows
        // `after` just shows the arithmetic.
        if (c.becomes == ET::ice) {
            EXPECT_EQ(t.At(0, 0).para0, c.after);
        }
    }
}

TEST(HotColdRules, IceThawsOnlyWhereItTouchesSomethingOtherThanIce)
{
    RuleTestBoard t(5, 5);
    t.Paint({".....", ".III.", ".III.", ".III.", "....."}, AllIce);
    // The centre has ice on all eight sides. With 1 left, a single counted visit would thaw it, so
    // ten visits without change show that its timer stands still.
    t.board().Tile(2, 2).para0 = 1;
    t.board().Tile(1, 1).para0 = 3;
    for (int32_t visit = 0; visit < 10; ++visit) {
        t.Visit(2, 2);
    }
    EXPECT_EQ(t.KindAt(2, 2), ET::ice);
    EXPECT_EQ(t.At(2, 2).para0, 1);

    // The corner of the block touches air, so each visit counts: 3 goes to 2, then 1, and the
    // third visit thaws it.
    for (int32_t left : {2, 1}) {
        t.Visit(1, 1);
        EXPECT_EQ(t.At(1, 1).para0, left);
    }
    t.Visit(1, 1);
    EXPECT_EQ(t.KindAt(1, 1), ET::water);

    // Enclosed by ice and the board's edges.
    RuleTestBoard corner(2, 2);
    corner.Paint({"II", "II"}, AllIce);
    // Again one counted visit would be enough to thaw, so places beyond the edge must not count as
    // something other than ice.
    corner.board().Tile(0, 0).para0 = 1;
    corner.Visit(0, 0);
    EXPECT_EQ(corner.KindAt(0, 0), ET::ice);
}

TEST(HotColdRules, SnowMeltsBesideHeatOrFireButNotBesideCoolWater)
{
    struct Case {
        const char* name;
        ET neighbour;
        int32_t temperature;
        bool melts;
    };
    const Case cases[] = {
        {"fire", ET::fire, 1000, true},
        {"brick at 199", ET::brick, 199, false},
        {"brick at 200", ET::brick, 200, true},
        {"water at 15", ET::water, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuleTestBoard t(2, 1);
        t.Put(1, 0, c.neighbour).temperature = c.temperature;
        t.Put(0, 0, ET::snow).para2 = 100;
        t.Visit(0, 0);
        EXPECT_EQ(t.KindAt(0, 0), c.melts ? ET::water : ET::snow);
    }
}

TEST(HotColdRules, SnowFallsThroughGasButRestsOnWater)
{
    for (ET below : {ET::air, ET::vapor, ET::water}) {
        SCOPED_TRACE(std::string(ElementTypeName(below)));
        // The board is one column wide, so the snow can only go straight down or stay.
        RuleTestBoard t(1, 2);
        t.Put(0, 0, below);
        BaseElement& snow = t.Put(0, 1, ET::snow);
        snow.para1 = 1;
        snow.para2 = 100;
        t.Visit(0, 1);
        EXPECT_EQ(t.KindAt(0, 0), below == ET::water ? ET::water : ET::snow);
    }
}

TEST(HotColdRules, FreezeSolidThawsIntoWhatItWasAndFrozenWaterOrAnUnknownKindIntoIce)
{
    struct Case {
        int32_t was;  // a stored kind; a damaged save can hold any number
        Color32 colour;
        ET becomes;
    };
    const Case cases[] = {
        {static_cast<int32_t>(ET::water), {1, 2, 3, 255}, ET::ice},
        {static_cast<int32_t>(ET::sand), {200, 100, 50, 255}, ET::sand},
        {500, {9, 9, 9, 255}, ET::ice},
        {-1, {9, 9, 9, 255}, ET::ice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.was);
        RuleTestBoard t(1, 1);
        BaseElement& cell = t.Put(0, 0, ET::freezeSolid);
        // A frozen cell keeps its former kind in para0 and its red, green and blue in para1 to
        // para3; para5 is the thaw timer. A stored number that names no kind, such as 500 or -1,
        // ends as ice.
        cell.para0 = c.was;
        cell.para1 = c.colour.r;
        cell.para2 = c.colour.g;
        cell.para3 = c.colour.b;
        cell.para5 = 1;
        t.Visit(0, 0);
        EXPECT_EQ(t.KindAt(0, 0), c.becomes);
        // The stored colour returns only with the stored kind. A cell that ends as ice takes the
        // first ice palette entry instead.
        EXPECT_EQ(t.At(0, 0).color, c.becomes == ET::ice ? t.Palettes().Color32Ice[0] : c.colour);
    }
}

// The spread of cold: a freezable neighbour is frozen 35 to 74 warmer with an earlier thaw; a hot
// unfreezable pick (with nothing freezable around) thaws the cell on that visit.
TEST(HotColdRules, FreezeSolidSpreadsColdWhileAtMinus101OrColder)
{
    {
        RuleTestBoard t(2, 1);
        t.Put(1, 0, ET::sand);
        BaseElement& cold = t.Put(0, 0, ET::freezeSolid);
        cold.para4 = 1;
        cold.para5 = 500;
        cold.temperature = -1000;
        // The first draw modulo 8 picks a neighbour, and 6 is the one to the right, the only other
        // cell on this board.
        const int32_t rd = RuleTestBoard::FindFrame([](VisitDraws& d) { return d.DrawInt(0, 80) % 8 == 6; });
        t.Visit(0, 0, rd);
        // Replays the visit's draws. They must be taken in the rule's own order, because each one
        // advances the stream; the first, the neighbour pick, is therefore drawn and thrown away.
        VisitDraws d = RuleTestBoard::Draws(rd);
        d.DrawInt(0, 80);
        const int32_t warmer = d.DrawInt(0, 40) + 35;
        const int32_t sooner = d.DrawInt(0, 22) + 3;
        const int32_t later = d.DrawInt(0, 25) + 0 + 5;
        const BaseElement& frozen = t.At(1, 0);
        EXPECT_EQ(frozen.elementType, ET::freezeSolid);
        EXPECT_EQ(frozen.para0, static_cast<int32_t>(ET::sand));
        EXPECT_EQ(frozen.temperature, -1000 + warmer);
        // The thaw timer is counted down from 500 to 499 first. The neighbour then gets 3 to 24
        // less than that, and the spreading cell gains 5 to 29.
        EXPECT_EQ(frozen.para5, 499 - sooner);
        EXPECT_EQ(t.At(0, 0).para5, 499 + later);
        EXPECT_EQ(t.At(0, 0).para4, d.DrawInt(15, 60));
    }
    for (int32_t temperature : {-1000, -100}) {
        RuleTestBoard t(2, 1);
        t.Put(1, 0, ET::fire);
        BaseElement& cold = t.Put(0, 0, ET::freezeSolid);
        cold.para0 = static_cast<int32_t>(ET::water);
        cold.para4 = 1;
        // With 500 visits left on the thaw timer, only the contact with fire can thaw the cell
        // here. At -100, one degree above the limit, the cell no longer spreads cold and so stays
        // frozen.
        cold.para5 = 500;
        cold.temperature = temperature;
        const int32_t rd = RuleTestBoard::FindFrame([](VisitDraws& d) { return d.DrawInt(0, 80) % 8 == 6; });
        t.Visit(0, 0, rd);
        EXPECT_EQ(t.KindAt(0, 0), temperature <= -101 ? ET::ice : ET::freezeSolid) << temperature;
    }
}

// Glass melts only beside a cell hotter than 1490 that is not meltingGlass, and only on a visit
// on which its melting timer has run out; fire only warms it.
TEST(HotColdRules, GlassMeltsOnlyBesideMatterHotterThan1490)
{
    struct Case {
        const char* name;
        ET neighbour;
        int32_t temperature;
        int32_t meltingTimer;
        ET becomes;
        int32_t glassTemperature; // when it stays glass
    };
    // Expected temperatures are written as the heat taken up less 5 for cooling in the same visit.
    // Lava at 1500 gives 1495 - 5 = 1490, while fire gives a fixed 1450 whatever its own
    // temperature.
    const Case cases[] = {
        {"lava at 1500", ET::lava, 1500, 1, ET::meltingGlass, 0},
        {"lava at 1500, timer still running", ET::lava, 1500, 5, ET::glass, 1495 - 5},
        {"lava at 1300", ET::lava, 1300, 1, ET::glass, 1295 - 5},
        {"fire", ET::fire, 1000, 1, ET::glass, 1450 - 5},
        {"meltingGlass, however hot", ET::meltingGlass, 3000, 1, ET::glass, 2995 - 5},
        {"cool brick", ET::brick, 40, 1, ET::glass, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuleTestBoard t(2, 1);
        t.Put(1, 0, c.neighbour).temperature = c.temperature;
        BaseElement& glass = t.Put(0, 0, ET::glass);
        glass.para0 = c.meltingTimer;
        glass.paraConductivity = 1;
        t.Visit(0, 0);
        EXPECT_EQ(t.KindAt(0, 0), c.becomes);
        if (c.becomes == ET::glass) {
            EXPECT_EQ(t.At(0, 0).temperature, c.glassTemperature);
        } else {
            EXPECT_EQ(t.At(0, 0).color, t.Palettes().Color32MeltingGlass[0]);
        }
    }

    // Glass heated to 1445 beside fire never melts its glass neighbour.
    RuleTestBoard t(3, 1);
    t.Put(0, 0, ET::fire);
    for (int32_t x : {1, 2}) {
        BaseElement& glass = t.Put(x, 0, ET::glass);
        glass.paraConductivity = 1;
        glass.para0 = 1;
    }
    // The frame number changes with each round so that the draws vary. The first glass gets no
    // hotter than 1450 - 5 = 1445, which is below 1490, so its neighbour stays solid although its
    // melting timer started at 1.
    for (int32_t visit = 0; visit < 200; ++visit) {
        t.Visit(1, 0, 1 + visit);
        t.Visit(2, 0, 1 + visit);
    }
    EXPECT_EQ(t.KindAt(1, 0), ET::glass);
    EXPECT_EQ(t.KindAt(2, 0), ET::glass);
    EXPECT_LE(t.At(1, 0).temperature, 1445);
}

TEST(HotColdRules, MeltingGlassSetsIntoGlassAndLevelsOnlyOverItsOwnKind)
{
    {
        RuleTestBoard t(1, 1);
        t.Put(0, 0, ET::meltingGlass).para3 = 1;
        t.Visit(0, 0);
        EXPECT_EQ(t.KindAt(0, 0), ET::glass);
        EXPECT_EQ(t.At(0, 0).color, t.Palettes().Color32Glass[0]);
    }
    // Resting on meltingGlass, the walk passes over its own kind to the air at the end …
    for (ET between : {ET::meltingGlass, ET::NaCl}) {
        SCOPED_TRACE(std::string(ElementTypeName(between)));
        RuleTestBoard t(4, 2);
        t.Put(0, 0, ET::meltingGlass);
        t.Put(1, 0, ET::meltingGlass);
        t.Put(2, 0, between);
        BaseElement& glass = t.Put(0, 1, ET::meltingGlass);
        // One visit has to show the jump, so para1 starts at 1 while para0 and para2 are held well
        // away from it at 100.
        glass.para0 = glass.para2 = 100;
        glass.para1 = 1;
        t.board().Tile(2, 0).density = 1350; // … and stops at another kind of the same density
        t.Visit(0, 1);
        // The glass starts in column 0, so the only way along the row beneath is to the right, and
        // the air at column 3 is the one place it can reach.
        EXPECT_EQ(t.KindAt(3, 0), between == ET::meltingGlass ? ET::meltingGlass : ET::air);
    }
}
