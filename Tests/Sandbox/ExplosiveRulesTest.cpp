/*
 * Tests what explosives, antimatter and black holes do to the cells around them and to the sprite
 * slots that some kinds hold. A cell with a sprite keeps its slot number in para1, and the board
 * keeps a live flag and a position for each slot, so the tests check both sides: a slot must move
 * along with its cell and be released when the cell is destroyed. Blast shapes are checked by
 * counting changed cells on a board of air, the other rules by single visits, and the nuclear
 * flash by whole passes as well.
 */
#include <gtest/gtest.h>

#include "Tests/Sandbox/SingleVisit.h"

using ET = ElementType;

namespace {

// Measures a blast on a board that began as air: a cell that was hit holds something else
// afterwards. The cell of the explosive counts too.
int32_t CountNonAir(SingleVisitBoard& b)
{
    return b.board().MaxTile() - b.Count(ET::air);
}

bool AnySlotLive(SingleVisitBoard& b)
{
    for (const bool live : b.board().IndexObjectScreens()) {
        if (live) {
            return true;
        }
    }
    return false;
}

} // namespace

// Counts from the blast conditions: the bomb's disc dx² + dy² < 25 × 15 cut to |dy| ≤ 15, the
// grenade's oval dx² + dy² < 12 × 9 with |dx| ≤ 12, |dy| ≤ 9, and the meteor's 21 × 21 square
// centred two cells up and right (cut by the bottom edge here).
TEST(ExplosiveRules, BlastsChangeExactlyTheirShapeOnAnOpenBoard)
{
    {
        SingleVisitBoard b(80, 60);
        b.Put(40, 30, ET::bomb);
        b.Put(40, 29, ET::brick); // sets it off
        b.Visit(40, 30);
        // The middle row has 39 cells, since 19² = 361 is below 375 and 20² = 400 is not. The 15
        // rows on either side add 511 each, so 39 + 2 * 511 = 1061. The brick lies inside the disc
        // and adds nothing.
        EXPECT_EQ(CountNonAir(b), 1061);
        EXPECT_EQ(b.At(40 + 19, 30).elementType == ET::air, false);
        EXPECT_EQ(b.At(40 + 20, 30).elementType, ET::air);
        // 16² = 256 is still below 375, so it is the limit on |dy| that spares this cell.
        EXPECT_EQ(b.At(40, 30 + 16).elementType, ET::air);
    }
    {
        SingleVisitBoard b(80, 60);
        b.Put(40, 0, ET::bomb); // on the bottom row
        b.Visit(40, 0);
        // On the bottom row only the middle row and the upper half remain: 39 + 511 = 550.
        EXPECT_EQ(CountNonAir(b), 550);
    }
    {
        SingleVisitBoard b(80, 60);
        // A fuse of 0 sets the grenade off on this visit, with nothing below it needed.
        b.Put(40, 30, ET::grenade).para2 = 0;
        b.Visit(40, 30);
        EXPECT_EQ(CountNonAir(b), 331);
        EXPECT_EQ(b.At(40, 30).elementType == ET::fire || b.At(40, 30).elementType == ET::spark, true);
    }
    {
        SingleVisitBoard b(80, 60);
        BaseElement& meteor = b.Put(40, 0, ET::meteor);
        meteor.para0 = 1;
        meteor.para1 = kNoObjectSlot;
        meteor.para3 = 1; // straight down: off the board
        b.Visit(40, 0);
        // The square is centred on (42, 2) and reaches 10 cells each way: x from 32 to 52, and y
        // from -8 to 12, of which the 13 rows from 0 up are on the board.
        EXPECT_EQ(CountNonAir(b), 21 * 13);
        EXPECT_NE(b.At(32, 12).elementType, ET::air);
        EXPECT_EQ(b.At(31, 0).elementType, ET::air);
        EXPECT_EQ(b.At(40, 13).elementType, ET::air);
    }
}

TEST(ExplosiveRules, BlastsLeaveProtectedKindsAndTakeTheRest)
{
    SingleVisitBoard b(80, 60);
    b.Put(40, 30, ET::bomb);
    b.Put(40, 29, ET::sand);
    // All of these cells lie in the bomb's own row, at most 10 cells away and so well inside the
    // disc. What survives does so because of its kind, not its distance.
    b.Put(45, 30, ET::diamond);
    b.Put(46, 30, ET::metal);
    b.Put(47, 30, ET::meteor);
    b.Put(48, 30, ET::bomb);
    b.Put(30, 30, ET::nuclearBomb);
    b.GiveSlot(30, 30, 4);
    b.Put(31, 30, ET::grenade);
    b.Visit(40, 30);
    EXPECT_EQ(b.At(45, 30).elementType, ET::diamond);
    EXPECT_EQ(b.At(46, 30).elementType, ET::metal);
    EXPECT_EQ(b.At(47, 30).elementType, ET::meteor);
    EXPECT_EQ(b.At(48, 30).elementType, ET::bomb);
    // Explosives that are not protected are simply overwritten by the blast.
    for (const int32_t x : {30, 31}) {
        EXPECT_TRUE(b.At(x, 30).elementType == ET::fire || b.At(x, 30).elementType == ET::spark);
    }
    // The nuclear bomb gave up its sprite with its cell.
    EXPECT_FALSE(b.board().IndexObjectScreens()[4]);
}

TEST(ExplosiveRules, BombSinksThroughLiquidsGasesAshAndSnowAndGoesOffOnAnythingElse)
{
    struct Case {
        ET below;
        bool sinks;
    };
    const Case cases[] = {
        {ET::water, true}, {ET::air, true}, {ET::ash, true}, {ET::snow, true}, {ET::methane, true},
        {ET::sand, false}, {ET::brick, false}, {ET::lava, false}, {ET::grenade, false},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(60, 40);
        b.Put(30, 20, ET::bomb);
        b.GiveSlot(30, 20, 7);
        b.Put(30, 19, c.below);
        b.Visit(30, 20);
        if (c.sinks) {
            EXPECT_EQ(b.At(30, 19).elementType, ET::bomb) << ElementTypeName(c.below);
            // Sinking is a swap: what was below the bomb comes up into its old cell, and the
            // sprite's position follows the bomb down.
            EXPECT_EQ(b.At(30, 20).elementType, c.below);
            EXPECT_TRUE(b.board().IndexObjectScreens()[7]);
            EXPECT_EQ(b.board().PosYObjects()[7], 19);
        } else {
            EXPECT_EQ(b.Count(ET::bomb), 0) << ElementTypeName(c.below);
            EXPECT_FALSE(b.board().IndexObjectScreens()[7]);
        }
    }
    // A bomb with no sprite (all slots were taken) still goes off on the bottom row.
    SingleVisitBoard b(60, 40);
    b.Put(30, 0, ET::bomb).para1 = kNoObjectSlot;
    b.Visit(30, 0);
    EXPECT_EQ(b.Count(ET::bomb), 0);
    EXPECT_FALSE(AnySlotLive(b));
}

TEST(ExplosiveRules, MeteorDigsSixteenCellsThenExplodesAndTakesItsSlotAlong)
{
    SingleVisitBoard b(60, 60);
    for (int32_t x = 0; x < 60; ++x) {
        for (int32_t y = 0; y < 40; ++y) {
            b.Put(x, y, ET::sand);
        }
    }
    BaseElement& meteor = b.Put(40, 40, ET::meteor);
    meteor.para3 = 0; // DownLeft
    b.GiveSlot(40, 40, 2);
    int32_t dug = 0;
    // The limit of 30 ends the loop if the meteor never explodes.
    while (b.Find(ET::meteor) != nullptr && dug < 30) {
        const BaseElement* m = b.Find(ET::meteor);
        // The position is copied before the visit, because the visit rewrites the cell that m
        // points to.
        const int32_t x = m->x;
        const int32_t y = m->y;
        b.Visit(x, y, dug + 1);
        // The visit in which the meteor explodes finds none left and is not counted, so 16 steps
        // take 17 visits.
        if (const BaseElement* moved = b.Find(ET::meteor)) {
            ASSERT_EQ(moved->x, x - 1);
            ASSERT_EQ(moved->y, y - 1);
            EXPECT_EQ(b.board().PosXObjects()[2], moved->x);
            EXPECT_EQ(b.board().PosYObjects()[2], moved->y);
            ++dug;
        }
    }
    EXPECT_EQ(dug, 16);
    EXPECT_FALSE(b.board().IndexObjectScreens()[2]);
}

TEST(ExplosiveRules, MeteorWithoutADirectionFallsStraightDown)
{
    SingleVisitBoard b(20, 20);
    BaseElement& meteor = b.Put(10, 10, ET::meteor);
    meteor.para1 = kNoObjectSlot;
    // 77 is not one of the directions, so this checks the fallback.
    meteor.para3 = 77;
    b.Visit(10, 10);
    EXPECT_EQ(b.At(10, 9).elementType, ET::meteor);
    // A falling meteor leaves a band of fire through its old cell.
    EXPECT_EQ(b.At(10, 10).elementType, ET::fire);
    EXPECT_EQ(b.At(8, 10).elementType, ET::fire);
    EXPECT_EQ(b.At(12, 10).elementType, ET::fire);
}

TEST(ExplosiveRules, NuclearFlashTurnsTheWholeBoardIntoFlashCellsThenAshAndAir)
{
    SingleVisitBoard b(40, 30);
    for (int32_t x = 0; x < 40; ++x) {
        b.Put(x, 0, ET::brick);
        b.Put(x, 1, x % 2 == 0 ? ET::sand : ET::water);
        b.Put(x, 2, ET::diamond);
    }
    b.Put(5, 20, ET::bomb);
    b.GiveSlot(5, 20, 0);
    b.Put(9, 20, ET::meteor);
    b.GiveSlot(9, 20, 3);
    BaseElement& nuke = b.Put(20, 3, ET::nuclearBomb); // on the diamonds
    // The timer runs out on this visit. The nuclear bomb rests on diamond, a kind that an ordinary
    // bomb's blast leaves in place.
    nuke.para0 = 1;
    b.GiveSlot(20, 3, 5);
    b.Visit(20, 3);
    // The flash spares nothing: brick, diamond, the bomb and the meteor all become the same flash
    // cell, and their slots are released with them.
    for (const BaseElement& cell : b.board().Tiles()) {
        ASSERT_EQ(cell.elementType, ET::simpleColor);
        ASSERT_EQ(cell.para0, 8);
        ASSERT_EQ(cell.color, b.board().Palettes().Job().Color32Vapor[0]);
    }
    EXPECT_FALSE(AnySlotLive(b));

    // Each flash cell starts with 8 in para0, and after eight passes none may be left.
    for (int32_t frame = 0; frame < 8; ++frame) {
        b.board().RunPass(1000 + frame);
    }
    for (const BaseElement& cell : b.board().Tiles()) {
        const ET kind = cell.elementType;
        ASSERT_TRUE(kind == ET::air || kind == ET::ash || kind == ET::spark || kind == ET::fire)
            << ElementTypeName(kind);
    }
    EXPECT_FALSE(AnySlotLive(b));
}

TEST(ExplosiveRules, GrenadeFuseBurnsOnlyWhileItRests)
{
    SingleVisitBoard b(5, 10);
    for (int32_t y = 0; y < 10; ++y) {
        b.Put(2, y, ET::water);
    }
    b.Put(2, 8, ET::grenade);
    // 40 visits are too few to burn the fuse of 80, so the grenade must still be there at the end
    // and its fuse can be read.
    for (int32_t visit = 0; visit < 40; ++visit) {
        const BaseElement* g = b.Find(ET::grenade);
        ASSERT_NE(g, nullptr);
        b.Visit(g->x, g->y, visit + 1);
    }
    const BaseElement* g = b.Find(ET::grenade);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->y, 0);
    // Eight steps down through water, then 40 - 8 visits on the bottom row, each burning one.
    EXPECT_EQ(g->para2, 80 - (40 - 8));
}

namespace {

void Surround(SingleVisitBoard& b, ET kind)
{
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 3; ++y) {
            if (x != 1 || y != 1) {
                b.Put(x, y, kind);
            }
        }
    }
}

} // namespace

TEST(ExplosiveRules, AntimatterAnnihilatesOneNeighbourOrVanishesBesideABlackHole)
{
    {
        SingleVisitBoard b(3, 3);
        Surround(b, ET::sand);
        b.Put(1, 1, ET::antimatter);
        b.Visit(1, 1);
        // Exactly one of the eight sand cells is used up, and the antimatter's own cell turns to
        // flame.
        EXPECT_EQ(b.Count(ET::sand), 7);
        EXPECT_EQ(b.At(1, 1).elementType, ET::flame);
    }
    {
        SingleVisitBoard b(3, 3);
        Surround(b, ET::blackHole);
        b.Put(1, 1, ET::antimatter);
        b.Visit(1, 1);
        EXPECT_EQ(b.At(1, 1).elementType, ET::air);
        EXPECT_EQ(b.Count(ET::blackHole), 8);
    }
    {
        // The bomb it annihilates gives up its sprite; the others keep theirs.
        SingleVisitBoard b(3, 3);
        Surround(b, ET::bomb);
        int32_t slot = 0;
        for (int32_t x = 0; x < 3; ++x) {
            for (int32_t y = 0; y < 3; ++y) {
                if (x != 1 || y != 1) {
                    // Each of the eight bombs gets its own slot, 0 to 7, so a wrongly released
                    // slot can be told from the right one.
                    b.GiveSlot(x, y, slot++);
                }
            }
        }
        b.Put(1, 1, ET::antimatter);
        b.Visit(1, 1);
        ASSERT_EQ(b.Count(ET::bomb), 7);
        for (const BaseElement& cell : b.board().Tiles()) {
            if (cell.elementType == ET::bomb) {
                // Each surviving bomb must still own a live slot. The total of 7 below then shows
                // that the slot of the lost bomb was released.
                EXPECT_TRUE(b.board().IndexObjectScreens()[static_cast<size_t>(cell.para1)]);
            }
        }
        int32_t live = 0;
        for (const bool flag : b.board().IndexObjectScreens()) {
            live += flag ? 1 : 0;
        }
        EXPECT_EQ(live, 7);
    }
}

TEST(ExplosiveRules, BlackHoleEatsEverythingButAirAndOtherBlackHoles)
{
    SingleVisitBoard b(3, 3);
    b.Put(1, 1, ET::blackHole);
    b.Put(0, 0, ET::diamond);
    b.Put(1, 0, ET::blackHole);
    b.Put(2, 2, ET::meteor);
    b.GiveSlot(2, 2, 11);
    // A single visit clears both the diamond and the meteor, so the black hole is not limited to
    // one neighbour at a time.
    b.Visit(1, 1);
    EXPECT_EQ(b.At(0, 0).elementType, ET::air);
    EXPECT_EQ(b.At(1, 0).elementType, ET::blackHole);
    EXPECT_EQ(b.At(2, 2).elementType, ET::air);
    EXPECT_FALSE(b.board().IndexObjectScreens()[11]);
}
