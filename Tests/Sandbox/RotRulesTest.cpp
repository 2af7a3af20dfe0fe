/*
 * Checks how rot, its spores, mushrooms and hyacinths change, mostly by running single visits on a
 * board of a few cells and reading the cells back. Random outcomes are pinned in two steps:
 * FrameWhere supplies a frame number whose draws meet a condition, and after the visit a second
 * XorShift32 with the same seed repeats the draws to work out which neighbour or colour to expect.
 * A replay therefore has to make the rule's draws in the rule's order and with the same ranges.
 * Countdowns in the para fields are set by hand so that they fall due at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "Tests/Sandbox/GardenTestBoard.h"

using ET = ElementType;
using GardenTest::FrameWhere;
using GardenTest::PaletteEntry;

namespace {

// A rot cell at (1, 1) of a 3×3 board with timers that do not run out unless a case says so.
BaseElement& PutRot(SingleVisitBoard& b)
{
    // The reference points into the board, so callers can still shorten a countdown before the
    // visit. para1 times spreading, para3 the rest of the rot's life and para4 the shedding of
    // spores; a value of 1 falls due on the next visit.
    BaseElement& rot = b.Put(1, 1, ET::rot);
    rot.para1 = 50;
    rot.para3 = 500;
    rot.para4 = 50;
    return rot;
}

// Offset of neighbour k in the board's own ring order, to be added to the centre cell: k = 1 gives
// (-1, -1) and k = 4 gives (0, 1). Replays depend on this order because the rules draw an index,
// not a direction. k must be 0 to 7.
Vector2Int Ring(SingleVisitBoard& b, int32_t k)
{
    return b.board().IndexAroundTiles()[static_cast<size_t>(k)];
}

} // namespace

TEST(RotRules, MoistRotSpreadsAtFiftyFivePercentAndHandsOnOneLessMoisture)
{
    struct Case {
        int32_t moisture;
        bool water; // at ring index 4 (Up)
        int32_t percent;
        bool spreads;
    };
    // 54 and 55 sit on either side of the limit, as a draw below 55 spreads. The dry case uses 0,
    // the luckiest draw, so that nothing but the missing moisture can stop it.
    const Case cases[] = {
        {12, false, 54, true},
        {12, false, 55, false},
        {0, false, 0, false}, // dry: no spreading
        {0, true, 54, true},  // water refills it to 12 first
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        GardenTest::Fill(b, 0, 0, 3, 3, ET::wood);
        if (c.water) {
            b.Put(1, 2, ET::water);
        }
        BaseElement& rot = PutRot(b);
        // Makes spreading due on this visit while para4 stays at 50, so the spore draws don't mix
        // into the stream being replayed.
        rot.para1 = 1;
        rot.para2 = c.moisture;
        // The draw from 60 to 140 comes first in the visit and has to be consumed, or the percent
        // would be read from the wrong place in the stream.
        const int32_t rd = FrameWhere([&](XorShift32& s) {
            s.DrawInt(60, 140);
            return s.DrawInt(0, 100) == c.percent;
        });
        b.Visit(1, 1, rd);

        SCOPED_TRACE("moisture " + std::to_string(c.moisture) + ", percent " + std::to_string(c.percent));
        // Moisture before the spread is paid for. Water beside dry rot lifts it from 0 to 12, and
        // a successful spread then leaves 11 in both the old and the new cell.
        const int32_t expected = c.water || c.moisture > 0 ? 12 : 0;
        EXPECT_EQ(b.Count(ET::rot), c.spreads ? 2 : 1);
        EXPECT_EQ(b.At(1, 1).para2, c.spreads ? expected - 1 : expected);
        if (!c.spreads) {
            continue;
        }
        // The tries take fresh ring draws until one lands on something rot can take.
        XorShift32 s(rd);
        s.DrawInt(60, 140);
        s.DrawInt(0, 100);
        int32_t k = 0;
        for (int32_t i = 0; i < 8; ++i) {
            // Try i adds its own number to a fresh draw. For example, a draw of 11 on try 1 gives
            // 12 % 8 = 4, which is the water cell in the last case, so another try follows. The
            // loop has to stop at the first cell that can be taken, because the colour check below
            // uses the very next draw.
            k = (i + s.DrawInt(0, 80)) % 8;
            if (!(c.water && k == 4)) {
                break;
            }
        }
        const Vector2Int at = Ring(b, k);
        const BaseElement& taken = b.At(1 + at.x, 1 + at.y);
        ASSERT_EQ(taken.elementType, ET::rot);
        // The new rot remembers in para0 which kind it replaced; salt reads this when it cures
        // rot.
        EXPECT_EQ(taken.para0, static_cast<int32_t>(ET::wood));
        EXPECT_EQ(taken.para2, expected - 1);
        EXPECT_EQ(taken.color, PaletteEntry(b, &JobPalettes::Color32Rot, s.DrawInt(0, b.board().MakeJob().Color32Rot.length)));
    }
}

TEST(RotRules, ColdMatterBesideRotStopsEveryCountdown)
{
    // Each cold kind touches the rot at one corner only, so a diagonal neighbour has to be enough.
    for (const ET cold : {ET::ice, ET::snow, ET::liquidNitrogen, ET::Nitrogen, ET::freezeSolid}) {
        SingleVisitBoard b(3, 3);
        GardenTest::Fill(b, 0, 0, 3, 3, ET::wood);
        b.Put(2, 2, cold);
        BaseElement& rot = PutRot(b);
        rot.para1 = 1;
        rot.para2 = 12;
        rot.para3 = 1; // would turn to soil
        rot.para4 = 1;
        // A copy is needed because rot refers to the cell itself and would change along with it.
        // Comparing whole records shows that the countdowns, all at 1, are not even lowered.
        const BaseElement before = rot;
        b.Visit(1, 1);
        EXPECT_EQ(b.At(1, 1), before) << ElementTypeName(cold);
        EXPECT_EQ(b.Count(ET::rot), 1);
    }
    // Without the cold the same rot reaches the end of its life.
    SingleVisitBoard b(3, 3);
    PutRot(b).para3 = 1;
    b.Visit(1, 1);
    EXPECT_EQ(b.At(1, 1).elementType, ET::soil);
}

TEST(RotRules, SaltCuresRotBackOnlyIntoAKindRotCanTakeAndOtherwiseIntoSoil)
{
    struct Case {
        int32_t origin;
        ET after;
    };
    // para0 is a plain integer and may hold anything, so the list mixes kinds that rot replaces
    // with other kinds and with numbers on both sides of the valid range.
    const Case cases[] = {
        {static_cast<int32_t>(ET::sproutGrass), ET::sproutGrass},
        {static_cast<int32_t>(ET::lotusLeaf), ET::lotusLeaf},
        {0, ET::soil},                                // rot drawn on an empty board
        {static_cast<int32_t>(ET::water), ET::soil},  // a kind, but not one rot comes from
        {static_cast<int32_t>(ET::mushroom), ET::soil},
        {1000, ET::soil},                             // no kind at all
        {-4, ET::soil},
    };
    // The cure is decided by the first draw of the visit, whatever the origin, so one frame serves
    // all cases.
    const int32_t cures = FrameWhere([](XorShift32& s) { return s.DrawInt(0, 100) < 10; });
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        b.Put(0, 0, ET::NaCl);
        BaseElement& rot = PutRot(b);
        rot.para0 = c.origin;
        // para5, para6 and para7 hold the red, green and blue of the former cell. A cured cell
        // gets them back with alpha 255, while soil is not expected to.
        rot.para5 = 10;
        rot.para6 = 20;
        rot.para7 = 30;
        b.Visit(1, 1, cures);
        EXPECT_EQ(b.At(1, 1).elementType, c.after) << c.origin;
        if (c.after != ET::soil) {
            EXPECT_EQ(b.At(1, 1).color, (Color32{10, 20, 30, 255}));
        }
    }
    // A failed draw leaves the rot as it was.
    SingleVisitBoard b(3, 3);
    b.Put(0, 0, ET::NaCl);
    // Wood is a kind rot can take, so the failed draw is the one thing that keeps this cell from
    // being cured.
    PutRot(b).para0 = static_cast<int32_t>(ET::wood);
    b.Visit(1, 1, FrameWhere([](XorShift32& s) { return s.DrawInt(0, 100) >= 10; }));
    EXPECT_EQ(b.At(1, 1).elementType, ET::rot);
}

TEST(RotRules, AHyacinthWiltsIntoRotAfterNinetySaltVisitsAndIsForgivenWhenTheSaltGoes)
{
    SingleVisitBoard b(3, 3);
    b.Put(1, 0, ET::brick);
    b.Put(0, 0, ET::NaCl);
    b.Put(1, 1, ET::hyacinth);
    // The wilting countdown in para2 drops by one per salted visit: 90 - 89 leaves 1, one visit
    // short of rot.
    for (int32_t visit = 1; visit <= 89; ++visit) {
        b.Visit(1, 1, visit);
    }
    ASSERT_EQ(b.At(1, 1).elementType, ET::hyacinth);
    EXPECT_EQ(b.At(1, 1).para2, 1);

    b.Put(0, 0, ET::air);
    b.Visit(1, 1, 90);
    EXPECT_EQ(b.At(1, 1).para2, 90) << "forgiven at once";

    b.Put(0, 0, ET::NaCl);
    // Another 89 visits must again leave a hyacinth. Had the countdown stayed at 1 when the salt
    // went, the first of them would have turned it into rot.
    for (int32_t visit = 1; visit <= 89; ++visit) {
        b.Visit(1, 1, visit);
    }
    ASSERT_EQ(b.At(1, 1).elementType, ET::hyacinth);
    b.Visit(1, 1, 200);
    ASSERT_EQ(b.At(1, 1).elementType, ET::rot);
    // It keeps the hyacinth's seed timer in para0, which names no kind rot came from: salt
    // cures it into soil.
    EXPECT_GT(b.At(1, 1).para0, 93);
    // The salt at (0, 0) is still in place, so the fresh rot can be cured on its next visit.
    b.Visit(1, 1, FrameWhere([](XorShift32& s) { return s.DrawInt(0, 100) < 10; }));
    EXPECT_EQ(b.At(1, 1).elementType, ET::soil);
}

TEST(RotRules, ASporeVanishesOnSaltOrFireAndSticksToPlantMatterAtSixtyPercentATry)
{
    for (const ET killer : {ET::NaCl, ET::fire}) {
        SingleVisitBoard b(3, 3);
        // With the killer on all sides, the result doesn't depend on which neighbour the spore
        // looks at.
        GardenTest::Fill(b, 0, 0, 3, 3, killer);
        b.Put(1, 1, ET::rotSpore);
        b.Visit(1, 1);
        EXPECT_EQ(b.At(1, 1).elementType, ET::air) << ElementTypeName(killer);
        EXPECT_EQ(b.At(1, 1).color, PaletteEntry(b, &JobPalettes::Color32Air, 0));
    }

    // The first try fails its 60 %, the second sticks.
    const int32_t rd = FrameWhere([](XorShift32& s) {
        s.DrawInt(0, 80);
        if (s.DrawInt(0, 100) < 60) {
            return false;
        }
        s.DrawInt(0, 80);
        return s.DrawInt(0, 100) < 60;
    });
    SingleVisitBoard b(3, 3);
    GardenTest::Fill(b, 0, 0, 3, 3, ET::wood);
    b.Put(1, 1, ET::rotSpore);
    b.Visit(1, 1, rd);
    XorShift32 s(rd);
    s.DrawInt(0, 80);
    s.DrawInt(0, 100);
    // The first try's two draws are skipped. The second try is number 1, hence the added 1: a draw
    // of 15 gives 16 % 8 = 0.
    const Vector2Int at = Ring(b, (1 + s.DrawInt(0, 80)) % 8);
    EXPECT_EQ(b.At(1, 1).elementType, ET::air);
    const BaseElement& stuck = b.At(1 + at.x, 1 + at.y);
    EXPECT_EQ(stuck.elementType, ET::rot);
    EXPECT_EQ(stuck.para0, static_cast<int32_t>(ET::wood));
    // Rot that grows from a spore starts with a moisture of 4, whatever the spore met.
    EXPECT_EQ(stuck.para2, 4);
    EXPECT_EQ(b.Count(ET::rot), 1);
}

TEST(RotRules, ABurningMushroomShedsSporesIntoTheAirAroundItAndLeavesAsh)
{
    SingleVisitBoard b(3, 3);
    b.Put(0, 0, ET::fire); // ring index 1
    b.Put(1, 1, ET::mushroom);
    // No special frame is needed, since the replay below predicts the spores for whichever draws
    // this one gives.
    const int32_t rd = 17;
    b.Visit(1, 1, rd);

    const int32_t sporeColours = b.board().MakeJob().Color32RotSpore.length;
    XorShift32 s(rd);
    std::set<std::pair<int32_t, int32_t>> spores;
    for (int32_t k = 0; k < 8; ++k) {
        // The fire's cell is not air and uses no draw. Drawing for it here would shift the results
        // of all later neighbours.
        if (k == 1) {
            continue;
        }
        if (s.DrawInt(0, 100) < 35) {
            // The colour is drawn only after a successful percent. Its value is not checked, but
            // it must be consumed to keep the replay in step.
            s.DrawInt(0, sporeColours);
            spores.insert({1 + Ring(b, k).x, 1 + Ring(b, k).y});
        }
    }
    EXPECT_EQ(b.At(1, 1).elementType, ET::ash);
    EXPECT_EQ(b.At(0, 0).elementType, ET::fire);
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 3; ++y) {
            if ((x == 1 && y == 1) || (x == 0 && y == 0)) {
                continue;
            }
            EXPECT_EQ(b.At(x, y).elementType, spores.count({x, y}) ? ET::rotSpore : ET::air) << x << ", " << y;
        }
    }
}

TEST(RotRules, AMushroomSproutUnderACeilingGrowsItsCapAtTheNextGrowDelay)
{
    SingleVisitBoard b(7, 4);
    b.Put(3, 2, ET::brick);
    BaseElement& sprout = b.Put(3, 1, ET::sproutMushroom);
    // para0 is the delay until the next growth step, para1 the height still to climb and para2 the
    // reach of the cap. The brick blocks the climb, so the first due visit sets para1 to 0 and
    // leaves the cap for the next one.
    sprout.para0 = 1;
    sprout.para1 = 3;
    sprout.para2 = 2;
    b.Visit(3, 1);
    ASSERT_EQ(b.At(3, 1).elementType, ET::sproutMushroom);
    EXPECT_EQ(b.At(3, 1).para1, 0);

    // Makes the next visit a due one without running through a whole delay.
    b.board().Tile(3, 1).para0 = 1;
    b.Visit(3, 1);
    // With para2 = 2 the cap covers x = 3 ± 2 in the sprout's row and x = 3 ± 1 in the row above,
    // where the brick at (3, 2) keeps its place.
    const std::set<std::pair<int32_t, int32_t>> cap = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {2, 2}, {4, 2}};
    const Color32 lo = PaletteEntry(b, &JobPalettes::Color32Mushroom, 2);
    const Color32 hi = PaletteEntry(b, &JobPalettes::Color32Mushroom, 3);
    for (int32_t x = 0; x < 7; ++x) {
        for (int32_t y = 0; y < 4; ++y) {
            const BaseElement& cell = b.At(x, y);
            if (cap.count({x, y})) {
                EXPECT_EQ(cell.elementType, ET::mushroom) << x << ", " << y;
                EXPECT_TRUE(cell.color == lo || cell.color == hi) << x << ", " << y;
            } else {
                EXPECT_EQ(cell.elementType, x == 3 && y == 2 ? ET::brick : ET::air) << x << ", " << y;
            }
        }
    }

    // In the open the sprout climbs and leaves a stem cell of entry 0 or 1.
    SingleVisitBoard open(3, 3);
    BaseElement& climber = open.Put(1, 0, ET::sproutMushroom);
    climber.para0 = 1;
    climber.para1 = 3;
    open.Visit(1, 0);
    EXPECT_EQ(open.At(1, 1).elementType, ET::sproutMushroom);
    EXPECT_EQ(open.At(1, 0).elementType, ET::mushroom);
    const Color32 stem = open.At(1, 0).color;
    EXPECT_TRUE(stem == PaletteEntry(open, &JobPalettes::Color32Mushroom, 0) ||
        stem == PaletteEntry(open, &JobPalettes::Color32Mushroom, 1));
}

TEST(RotRules, AHyacinthSeedRisesThroughWaterAndSproutsOnlyWhileFloating)
{
    // On sand it never sprouts.
    SingleVisitBoard dry(3, 3);
    dry.Put(1, 0, ET::sand);
    dry.Put(1, 1, ET::hyacinthSeed);
    // 500 visits are more than the longest countdown of 479, so a seed that counted down on sand
    // would have sprouted by the end.
    for (int32_t visit = 1; visit <= 500; ++visit) {
        dry.Visit(1, 1, visit);
    }
    EXPECT_EQ(dry.At(1, 1).elementType, ET::hyacinthSeed);

    // Floating on water under air it sprouts after its 220 to 479 visits there.
    SingleVisitBoard still(3, 3);
    GardenTest::Fill(still, 0, 0, 3, 2, ET::water);
    BaseElement& floating = still.Put(1, 1, ET::hyacinthSeed);
    // Read before the first visit, as para2 is itself the countdown. A value of 220 means 219
    // visits that leave a seed and a 220th that makes the sprout.
    const int32_t visits = floating.para2;
    ASSERT_GE(visits, 220);
    ASSERT_LT(visits, 480);
    for (int32_t visit = 1; visit < visits; ++visit) {
        still.Visit(1, 1, visit);
    }
    ASSERT_EQ(still.At(1, 1).elementType, ET::hyacinthSeed);
    still.Visit(1, 1, visits);
    EXPECT_EQ(still.At(1, 1).elementType, ET::sproutHyacinth);
    EXPECT_EQ(still.At(1, 1).para3, 1) << "the base";
    EXPECT_EQ(still.At(1, 1).color, PaletteEntry(still, &JobPalettes::Color32Hyacinth, 0));

    // Dropped into a pool with the rest of the pass running: it rises to the top and sprouts
    // there (the water's own moves carry it about, so frames are not visits).
    SandboxBoard sandbox(3);
    GridBoard& board = sandbox.board();
    board.InitMatrix(5, 12);
    for (int32_t x = 0; x < 5; ++x) {
        for (int32_t y = 0; y < 8; ++y) {
            board.ChangeTileElement(x, y, ET::water);
        }
    }
    board.ChangeTileElement(2, 1, ET::hyacinthSeed);
    int32_t frame = 0;
    const BaseElement* sprout = nullptr;
    // The limit ends the test if no sprout appears. The loop stops before another pass could move
    // the cell that sprout points to, and the last increment still runs, so frame ends as the
    // number of passes made.
    for (; frame < 1000 && sprout == nullptr; ++frame) {
        board.RunPass(1 + frame * 37);
        for (const BaseElement& cell : std::as_const(board).Tiles()) {
            if (cell.elementType == ET::sproutHyacinth) {
                sprout = &cell;
            }
        }
    }
    ASSERT_NE(sprout, nullptr);
    // Water filled rows 0 to 7, so row 7 is the top of the pool.
    EXPECT_EQ(sprout->y, 7) << "at the surface";
    EXPECT_GE(frame, 220);
}

TEST(RotRules, TheHyacinthBaseCarriesThePlantDownWhenDrainedAndUpWhenFlooded)
{
    struct Case {
        bool flooded;
        int32_t dy;
    };
    // Without water below or beside it the plant sinks one row. With water in the base's own row
    // it rises one, even though the cell above the base is part of the plant.
    for (const Case& c : {Case{false, -1}, Case{true, +1}}) {
        SingleVisitBoard b(11, 8);
        if (c.flooded) {
            GardenTest::Fill(b, 0, 0, 11, 4, ET::water);
        }
        BaseElement& base = b.Put(3, 4, ET::hyacinth);
        base.para3 = 1;
        base.para4 = 1;
        b.Put(3, 5, ET::hyacinth);
        b.Put(2, 5, ET::hyacinth);
        // The base is at x = 3, so this cell is 6 columns away.
        b.Put(9, 5, ET::hyacinth); // beyond the scan radius of 5: left behind
        if (c.flooded) {
            b.Put(2, 4, ET::water); // the level rose beside the base
        }
        b.Visit(3, 4);
        SCOPED_TRACE(c.flooded ? "flooded" : "drained");
        for (const auto& [x, y] : {std::pair{3, 4}, std::pair{3, 5}, std::pair{2, 5}}) {
            const BaseElement& moved = b.At(x, y + c.dy);
            EXPECT_EQ(moved.elementType, ET::hyacinth) << x << ", " << y;
            // Records carry their own coordinates, which must follow the cell they were moved to.
            EXPECT_EQ(moved.x, x);
            EXPECT_EQ(moved.y, y + c.dy);
        }
        EXPECT_EQ(b.At(3, 4 + c.dy).para3, 1) << "the base moved with its plant";
        EXPECT_EQ(b.At(9, 5).elementType, ET::hyacinth);
    }
}

TEST(RotRules, AHyacinthSproutGrowsAStemLeavesAndAFlowerWithTheBaseFlagOnItsLowestCell)
{
    SingleVisitBoard b(7, 6);
    GardenTest::Fill(b, 0, 0, 7, 1, ET::water);
    BaseElement& sprout = b.Put(3, 1, ET::sproutHyacinth);
    sprout.para1 = 3;
    sprout.para2 = 2;
    sprout.para3 = 1;
    // With para1 = 3 the visits at rows 1 and 2 climb one cell each, and the one at row 3 puts out
    // the leaves and the flower. para0 = 1 makes each visit due.
    for (int32_t y = 1; y <= 3; ++y) {
        b.board().Tile(3, y).para0 = 1;
        b.Visit(3, y, y);
        if (y < 3) {
            ASSERT_EQ(b.At(3, y + 1).elementType, ET::sproutHyacinth) << y;
        }
    }
    const std::set<std::pair<int32_t, int32_t>> plant = {{3, 1}, {3, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {3, 4}};
    int32_t bases = 0;
    for (int32_t x = 0; x < 7; ++x) {
        for (int32_t y = 1; y < 6; ++y) {
            const BaseElement& cell = b.At(x, y);
            EXPECT_EQ(cell.elementType, plant.count({x, y}) ? ET::hyacinth : ET::air) << x << ", " << y;
            // The flag must stay behind in the lowest cell when the sprout climbs. A copy carried
            // upwards would give the plant a second base, which the count would show.
            bases += cell.elementType == ET::hyacinth && cell.para3 == 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(bases, 1);
    EXPECT_EQ(b.At(3, 1).para3, 1);
    // The flower above and the sprout's own cell take the flower colours.
    for (const auto& [x, y] : {std::pair{3, 4}, std::pair{3, 3}}) {
        const Color32 colour = b.At(x, y).color;
        EXPECT_TRUE(colour == PaletteEntry(b, &JobPalettes::Color32Hyacinth, 2) ||
            colour == PaletteEntry(b, &JobPalettes::Color32Hyacinth, 3))
            << x << ", " << y;
    }
}

TEST(RotRules, MoistRotShedsASporeIntoAirAtFortyFivePercentForOneUnitOfMoisture)
{
    struct Case {
        int32_t moisture;
        int32_t percent;
        bool sheds;
    };
    // The limit is a draw below 45, so 44 sheds and 45 does not. Dry rot sheds nothing even at 0.
    for (const Case& c : {Case{5, 44, true}, Case{5, 45, false}, Case{0, 0, false}}) {
        SingleVisitBoard b(3, 3);
        BaseElement& rot = PutRot(b);
        rot.para2 = c.moisture;
        // Only the spore countdown is due, since PutRot leaves para1 at 50. The visit's first draw
        // is therefore the one from 90 to 200.
        rot.para4 = 1;
        const int32_t rd = FrameWhere([&](XorShift32& s) {
            s.DrawInt(90, 200);
            return s.DrawInt(0, 100) == c.percent;
        });
        b.Visit(1, 1, rd);
        EXPECT_EQ(b.Count(ET::rotSpore), c.sheds ? 1 : 0) << c.moisture << " at " << c.percent;
        EXPECT_EQ(b.At(1, 1).para2, c.sheds ? c.moisture - 1 : c.moisture);
        if (c.sheds) {
            XorShift32 s(rd);
            s.DrawInt(90, 200);
            s.DrawInt(0, 100);
            // The neighbour is drawn straight from 0 to 7 here, without the added try number used
            // for spreading. All eight neighbours are air, so the first choice fits.
            const Vector2Int at = Ring(b, s.DrawInt(0, 8));
            EXPECT_EQ(b.At(1 + at.x, 1 + at.y).elementType, ET::rotSpore);
        }
    }
}
