/*
 * Checks pumps and lightning one visit at a time. A pump counts para0 down and then fills the
 * cells around it; a thunderPoint seed draws a line of thunder and turns to air, and the thunder
 * later fades to air too. Where the outcome hangs on chance, FrameWhere replays random streams
 * until one gives the wanted draws, and that frame number is passed to Visit. This works only
 * while a replay makes its draws in the same order and with the same ranges as the rule it
 * imitates.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Tests/Sandbox/SingleVisit.h"

using ET = ElementType;
using GD = GravityDirection;

namespace {

// The first frame number whose visit stream (step 0) gives draws that `accept` takes.
int32_t FrameWhere(const std::function<bool(XorShift32&)>& accept)
{
    // The loop ends only on success, so accept must be a condition that some frame can meet. Each
    // candidate gets a new stream, so draws made for a rejected frame do not carry over.
    for (int32_t rd = 1;; ++rd) {
        XorShift32 stream(static_cast<uint32_t>(rd));
        if (accept(stream)) {
            return rd;
        }
    }
}

// A frame whose first `count` percent draws all keep a bolt straight on (below 30).
int32_t StraightBoltFrame(int32_t count)
{
    // Each draw passes with a chance of 30 %, so five in a row come up about once in 400 frames
    // (0.3 to the fifth is 0.00243). The walk must take these percents as the first draws of its
    // visit.
    return FrameWhere([count](XorShift32& s) {
        for (int32_t k = 0; k < count; ++k) {
            if (s.DrawInt(0, 100) >= 30) {
                return false;
            }
        }
        return true;
    });
}

// The palette is named by a pointer to member, so a table of cases can list palettes before any
// board exists.
Color32 PaletteEntry(SingleVisitBoard& b, PaletteView JobPalettes::*palette, int32_t k)
{
    const TranformationTileJob job = b.board().MakeJob();
    return (job.*palette)[k];
}

// A seed at (x, y) aimed in `direction` with `length` steps and no branches.
void PutSeed(SingleVisitBoard& b, int32_t x, int32_t y, GD direction, int32_t length)
{
    BaseElement& seed = b.Put(x, y, ET::thunderPoint);
    // Stored as the plain number of the direction. A seed made by a pump carries -1 here instead.
    seed.para7 = static_cast<int32_t>(direction);
    seed.para0 = length;
    seed.para1 = 0;
}

} // namespace

TEST(PumpRules, AWaterPumpInOpenAirFillsEveryNeighbourWhenItsTimerRunsOut)
{
    constexpr int32_t kFrame = 4321;
    SingleVisitBoard b(3, 3);
    // Two visits are needed: the first takes the timer from 2 to 1 and fills nothing, the second
    // runs it out.
    b.Put(1, 1, ET::pumpWater).para0 = 2;
    b.Visit(1, 1, kFrame);
    EXPECT_EQ(b.Count(ET::water), 0);
    EXPECT_EQ(b.At(1, 1).para0, 1);

    b.Visit(1, 1, kFrame);
    EXPECT_EQ(b.Count(ET::water), 8);
    for (const BaseElement& cell : b.board().Tiles()) {
        if (cell.elementType == ET::water) {
            EXPECT_EQ(cell.rdSeed, kFrame);
        }
    }
    // The timer was drawn anew from 15 to 34. The pump keeps its own rdSeed of 0, while the cells
    // it made carry the frame number.
    EXPECT_GE(b.At(1, 1).para0, 15);
    EXPECT_LT(b.At(1, 1).para0, 35);
    EXPECT_EQ(b.At(1, 1).rdSeed, 0);

    // The product's reset is seeded with the frame: another frame gives other timers.
    SingleVisitBoard other(3, 3);
    other.Put(1, 1, ET::pumpWater).para0 = 1;
    other.Visit(1, 1, kFrame + 1);
    EXPECT_EQ(other.At(0, 0).rdSeed, kFrame + 1);
}

// The pump sits in the middle of a 3 × 3 board, so a count of 8 means its whole ring. Rows where
// after equals around expect the ring to stay as it was.
TEST(PumpRules, EachPumpFillsOnlyTheCellsItsProductMayTake)
{
    struct Case {
        ET pump;
        ET around;
        ET after;
    };
    const Case cases[] = {
        {ET::pumpSand, ET::water, ET::sand},
        {ET::pumpWater, ET::water, ET::water}, // under water: nothing to fill
        {ET::pumpWater, ET::vapor, ET::water},
        {ET::pumpNeon, ET::vapor, ET::vapor}, // neon fills air only
        {ET::pumpNeon, ET::air, ET::neon},
        {ET::pumpGunpowder, ET::petrol, ET::gunpowder},
        {ET::pumpFire, ET::sand, ET::sand},
        {ET::pumpLava, ET::acid, ET::lava},
        {ET::pumpFlame, ET::methane, ET::flame},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        for (int32_t x = 0; x < 3; ++x) {
            for (int32_t y = 0; y < 3; ++y) {
                b.Put(x, y, c.around);
            }
        }
        // Put after the fill, because the loop above also covers the centre cell.
        b.Put(1, 1, c.pump).para0 = 1;
        b.Visit(1, 1);
        EXPECT_EQ(b.Count(c.after), 8) << ElementTypeName(c.pump) << " in " << ElementTypeName(c.around);
        EXPECT_EQ(b.At(1, 1).elementType, c.pump);
    }
}

TEST(PumpRules, FixedColourPumpsUseTheFirstEntry)
{
    struct Case {
        ET pump;
        PaletteView JobPalettes::*palette;
    };
    const Case cases[] = {
        {ET::pumpAcid, &JobPalettes::Color32Acid},
        {ET::pumpPetrol, &JobPalettes::Color32Petrol},
        {ET::pumpMethane, &JobPalettes::Color32Methane},
        {ET::pumpSoil, &JobPalettes::Color32Soil},
        {ET::pumpNeon, &JobPalettes::Color32Neon},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        b.Put(1, 1, c.pump).para0 = 1;
        b.Visit(1, 1, 99);
        for (int32_t k = 0; k < 9; ++k) {
            // k = 4 is the pump itself, since 4 % 3 = 1 and 4 / 3 = 1.
            if (k != 4) {
                EXPECT_EQ(b.At(k % 3, k / 3).color, PaletteEntry(b, c.palette, 0)) << ElementTypeName(c.pump);
            }
        }
    }
}

TEST(PumpRules, TheLightningPumpDrawsForEveryNeighbourEvenOffTheBoard)
{
    // Pump in the corner (0, 0): ring entries 0 … 3 and 7 lie off the board, 4 (Up), 5 (UpRight)
    // and 6 (Right) on it. Draws: the new timer, then one percent per ring entry.
    const int32_t rd = FrameWhere([](XorShift32& s) {
        // The result is dropped, but the draw must be made: without it each percent below would
        // shift by one place.
        s.DrawInt(100, 600);
        int32_t p[8];
        for (int32_t& v : p) {
            v = s.DrawInt(0, 100);
        }
        // Up seeds only with its own draw; the first draw (an off-board Down) would not seed it.
        return p[4] <= 2 && p[5] > 2 && p[6] > 2 && p[0] > 2;
    });
    SingleVisitBoard b(3, 3);
    b.Put(0, 0, ET::pumpThunder).para0 = 1;
    b.Visit(0, 0, rd);
    EXPECT_EQ(b.At(0, 1).elementType, ET::thunderPoint);
    EXPECT_EQ(b.At(0, 1).rdSeed, rd);
    EXPECT_EQ(b.At(0, 1).para7, -1);
    EXPECT_EQ(b.At(0, 1).color, PaletteEntry(b, &JobPalettes::Color32Air, 0));
    // The draws for UpRight and Right were chosen above 2, so Up is the only neighbour to be
    // seeded.
    EXPECT_EQ(b.Count(ET::thunderPoint), 1);
    EXPECT_GE(b.At(0, 0).para0, 100);
    EXPECT_LT(b.At(0, 0).para0, 600);
}

TEST(PumpRules, ABoltStopsBeforeNeonNitrogenAndNonGasesAndPassesThroughGasesAndBolts)
{
    struct Case {
        ET in;
        bool passes;
    };
    const Case cases[] = {
        {ET::neon, false}, {ET::Nitrogen, false}, {ET::brick, false}, {ET::water, false},
        {ET::sand, false}, {ET::thunderPoint, false}, {ET::thunder, true}, {ET::vapor, true},
        {ET::fire, true}, {ET::uvLamp, true},
    };
    // Seed at (0, 0) aimed Right; its first cell is (1, 0), then steps 0 … 4 reach (2 … 6, 0).
    const int32_t rd = StraightBoltFrame(5);
    for (const Case& c : cases) {
        SingleVisitBoard b(8, 1);
        PutSeed(b, 0, 0, GD::Right, 5);
        // This cell is reached on step 2, after (1, 0), (2, 0) and (3, 0) have been drawn.
        b.Put(4, 0, c.in);
        b.Visit(0, 0, rd);
        EXPECT_EQ(b.At(0, 0).elementType, ET::air) << ElementTypeName(c.in);
        for (int32_t x = 1; x <= 3; ++x) {
            EXPECT_EQ(b.At(x, 0).elementType, ET::thunder) << ElementTypeName(c.in) << " " << x;
        }
        EXPECT_EQ(b.At(4, 0).elementType, c.passes ? ET::thunder : c.in) << ElementTypeName(c.in);
        // The last step reaches (6, 0). In the thunder row (4, 0) holds thunder either way, so
        // this check is the one that shows the bolt went on.
        EXPECT_EQ(b.At(6, 0).elementType, c.passes ? ET::thunder : ET::air) << ElementTypeName(c.in);
        EXPECT_EQ(b.At(7, 0).elementType, ET::air); // the walk ends after its five steps
    }
}

TEST(PumpRules, ThunderGlowsInThreeStagesThenBecomesAir)
{
    SingleVisitBoard b(1, 1);
    b.Put(0, 0, ET::thunder);
    // Both lengths are read before the first visit, as they fix how long each colour must last.
    // With 3 and 4, two visits keep entry 0, four show entry 1, one shows entry 2 and the eighth
    // leaves air.
    const int32_t first = b.At(0, 0).para0;
    const int32_t second = b.At(0, 0).para1;
    ASSERT_GE(first, 3);
    ASSERT_LT(first, 6);
    ASSERT_GE(second, 3);
    ASSERT_LT(second, 11);
    EXPECT_EQ(b.At(0, 0).color, PaletteEntry(b, &JobPalettes::Color32Thunder, 0));
    int32_t visit = 0;
    for (; visit < first - 1; ++visit) {
        b.Visit(0, 0);
        EXPECT_EQ(b.At(0, 0).color, PaletteEntry(b, &JobPalettes::Color32Thunder, 0));
    }
    // The visit counter runs on from the loop before, so this stage lasts exactly second visits.
    for (; visit < first + second - 1; ++visit) {
        b.Visit(0, 0);
        EXPECT_EQ(b.At(0, 0).color, PaletteEntry(b, &JobPalettes::Color32Thunder, 1)) << visit;
    }
    b.Visit(0, 0);
    EXPECT_EQ(b.At(0, 0).color, PaletteEntry(b, &JobPalettes::Color32Thunder, 2));
    EXPECT_EQ(b.At(0, 0).elementType, ET::thunder);
    b.Visit(0, 0);
    EXPECT_EQ(b.At(0, 0).elementType, ET::air);
    EXPECT_EQ(b.At(0, 0).color, PaletteEntry(b, &JobPalettes::Color32Air, 0));
}

TEST(PumpRules, ASeedWithoutGasAroundVanishesWithoutABolt)
{
    SingleVisitBoard b(3, 3);
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 3; ++y) {
            b.Put(x, y, ET::brick);
        }
    }
    // No direction is set, so the seed has to look for gas around it and finds only brick.
    b.Put(1, 1, ET::thunderPoint);
    b.Visit(1, 1);
    EXPECT_EQ(b.At(1, 1).elementType, ET::air);
    EXPECT_EQ(b.Count(ET::brick), 8);
}

TEST(PumpRules, ASeedOnTheEdgeAimedOffTheBoardLeavesEveryOtherCellAlone)
{
    for (GD aim : {GD::Left, GD::UpLeft, GD::DownLeft, GD::Down}) {
        SingleVisitBoard b(3, 3);
        // Row 0 is the bottom and column 0 the left edge, so all four directions leave the board
        // at once, although 50 steps would be available.
        PutSeed(b, 0, 0, aim, 50);
        b.Put(1, 1, ET::brick);
        b.Visit(0, 0);
        EXPECT_EQ(b.At(0, 0).elementType, ET::air);
        // The seed's own cell is among the eight; the ninth is the brick.
        EXPECT_EQ(b.Count(ET::air), 8);
        EXPECT_EQ(b.Count(ET::thunder), 0);
    }
    // A direction outside the table (a loaded record) leaves the seed without a bolt too.
    for (int32_t direction : {8, 1000}) {
        SingleVisitBoard b(3, 3);
        b.Put(1, 1, ET::thunderPoint).para7 = direction;
        b.Visit(1, 1);
        // Nine air cells include the one that held the seed.
        EXPECT_EQ(b.Count(ET::air), 9);
    }
}

TEST(PumpRules, ABoltThroughASlotHoldingCellFreesItsSlot)
{
    SingleVisitBoard b(4, 1);
    // With a length of 0 the bolt is its first cell only, so nothing but the bomb's cell is
    // struck.
    PutSeed(b, 0, 0, GD::Right, 0);
    b.Put(1, 0, ET::bomb);
    b.GiveSlot(1, 0, 7);
    b.Visit(0, 0);
    EXPECT_EQ(b.At(1, 0).elementType, ET::thunder); // the first cell, whatever it held
    EXPECT_FALSE(b.board().IndexObjectScreens()[7]);
}

TEST(PumpRules, ABranchPointGetsAShortBoltAsideFromTheMainDirection)
{
    SingleVisitBoard b(9, 9);
    BaseElement& seed = b.Put(6, 4, ET::thunderPoint);
    seed.para7 = static_cast<int32_t>(GD::Left);
    // The main bolt has one step and one branch, and that branch falls on the only step there is.
    seed.para0 = 1;
    seed.para1 = 1;
    seed.para2 = 0; // branch on step 0
    b.Visit(6, 4);
    // Must stop the test when no seed is left, because the result of Find is dereferenced next.
    ASSERT_EQ(b.Count(ET::thunderPoint), 1);
    const BaseElement& branch = *b.Find(ET::thunderPoint);
    EXPECT_GE(branch.para0, 30);
    EXPECT_LT(branch.para0, 150);
    // A branch has no branches of its own, so the splitting ends here.
    EXPECT_EQ(branch.para1, 0);
    EXPECT_TRUE(branch.para7 == static_cast<int32_t>(GD::UpLeft) || branch.para7 == static_cast<int32_t>(GD::DownLeft));
    EXPECT_EQ(branch.color, PaletteEntry(b, &JobPalettes::Color32Thunder, 0));
    EXPECT_EQ(b.At(5, 4).elementType, ET::thunder);
    EXPECT_EQ(b.At(6, 4).elementType, ET::air);

    // Its own visit draws the branch and leaves it air.
    const int32_t bx = branch.x;
    const int32_t by = branch.y;
    b.Visit(bx, by);
    EXPECT_EQ(b.At(bx, by).elementType, ET::air);
    // The main bolt's cell at (5, 4) already counts as one, so a higher count shows that the
    // branch drew cells too.
    EXPECT_GT(b.Count(ET::thunder), 1);
    EXPECT_EQ(b.Count(ET::thunderPoint), 0);
}
