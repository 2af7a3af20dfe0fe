/*
 * Checks how seeds, sprouts, stems, petals and lotus parts grow, mostly by single visits on small
 * boards and at the end by long runs of whole passes. Sprouts, petals and lotus parts act when
 * para0 falls due, seeds when para2 does, so a test sets that timer to 1 and then looks at the
 * cell and its neighbours. Expected random values come from replaying the generator from the
 * visit's frame number, with the draws in the order the rule makes them. A draw added, dropped or
 * moved in a rule therefore shifts the later values and breaks these tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "Tests/Sandbox/GardenTestBoard.h"

using ET = ElementType;
using GardenTest::FrameWhere;
using GardenTest::PaletteEntry;

namespace {

// A lotus palette whose entry k has red k, so a cell's colour names the entry it took.
struct NumberedLotus {
    std::array<Color32, 98> colours{};
    NumberedLotus()
    {
        // The 98 indices fit into the eight-bit red channel, so no two entries share a colour.
        for (size_t k = 0; k < colours.size(); ++k) {
            colours[k] = Color32{static_cast<uint8_t>(k), 7, 7, 255};
        }
    }
    void Use(TranformationTileJob& job) const
    {
        // The view only points at the array in this object, so the object has to outlive the visit
        // that uses the job.
        job.Color32Lotus = PaletteView{colours.data(), static_cast<int32_t>(colours.size())};
    }
};

// A frame whose second draw (after the grow timer's re-arm) is a percent in [lo, hi).
int32_t FrameWithAim(int32_t rearmMin, int32_t rearmMax, int32_t lo, int32_t hi)
{
    // Plays both draws in the order of the rule and ignores the first. The re-arm bounds depend on
    // the kind: 90 to 120 for grass, 50 to 80 for lianas and lotus stems.
    return FrameWhere([=](XorShift32& s) {
        s.DrawInt(rearmMin, rearmMax);
        const int32_t p = s.DrawInt(0, 100);
        return p >= lo && p < hi;
    });
}

} // namespace

TEST(PlantRules, LotusRowsStartAndCentreWhereTheWidthsPutThem)
{
    // A row starts where the one before it ends, and its centre is start + width / 2. Flower row 3
    // starts at 14 + 13 = 27 and has its centre at 27 + 7 = 34. The last flower row ends at 87 +
    // 11 = 98, the length of the palette. The leaf counts its starts from 0 again, but its centre
    // colours come from the same lotus palette.
    struct Row {
        int32_t start;
        int32_t centre;
        int32_t width;
    };
    // The flower's rows 0 … 7 and the leaf's rows 0 … 2.
    const Row flower[] = {{0, 2, 5}, {5, 9, 9}, {14, 20, 13}, {27, 34, 15}, {42, 50, 17}, {59, 67, 17},
        {76, 81, 11}, {87, 92, 11}};
    const Row leaf[] = {{0, 7, 15}, {15, 25, 21}, {36, 41, 11}};
    const NumberedLotus lotus;
    const auto use = [&](TranformationTileJob& job) { lotus.Use(job); };

    for (const ET kind : {ET::lotus, ET::lotusLeaf}) {
        const bool isFlower = kind == ET::lotus;
        const auto rows = isFlower ? std::span<const Row>(flower) : std::span<const Row>(leaf);
        for (int32_t k = 0; k < static_cast<int32_t>(rows.size()); ++k) {
            const Row& row = rows[static_cast<size_t>(k)];
            // The row's first visit: the centre colour.
            SingleVisitBoard b(23, 3);
            // The widest row, the leaf's 21 cells, reaches ten columns to either side of x = 11,
            // so it covers columns 1 to 21 and fits on the board.
            BaseElement& tip = b.Put(11, 1, kind);
            tip.para0 = 1;
            // para1 is the row being drawn and para2 the number of cells done in it, which is 1
            // once the centre has its colour.
            tip.para1 = k;
            GardenTest::VisitWith(b, 11, 1, 5, use);
            EXPECT_EQ(b.At(11, 1).color.r, row.centre) << ElementTypeName(kind) << " row " << k;
            EXPECT_EQ(b.At(11, 1).para2, 1);

            // The row's last step reaches its first and last entries.
            BaseElement& last = b.board().Tile(11, 1);
            last.para0 = 1;
            // Leaves just the outermost pair to do. In flower row 0 para2 goes from 3 to 5, and
            // the cells two columns left and right of the tip get their colours.
            last.para2 = row.width - 2;
            b.Put(11, 2, ET::brick); // keeps the tip in place
            GardenTest::VisitWith(b, 11, 1, 5, use);
            const BaseElement& left = b.At(11 - row.width / 2, 1);
            const BaseElement& right = b.At(11 + row.width / 2, 1);
            EXPECT_EQ(left.elementType, ET::treeWood);
            EXPECT_EQ(right.elementType, ET::treeWood);
            if (isFlower) {
                EXPECT_EQ(left.color.r, row.start) << "row " << k;
                EXPECT_EQ(right.color.r, row.start + row.width - 1) << "row " << k;
            } else {
                // The leaf's side cells share the first leaf colour, whereas its centre is
                // coloured from the lotus palette.
                EXPECT_EQ(left.color, PaletteEntry(b, &JobPalettes::Color32LotusLeaf, 0));
                EXPECT_EQ(right.color, PaletteEntry(b, &JobPalettes::Color32LotusLeaf, 0));
            }
            EXPECT_EQ(b.At(11, 1).elementType, kind) << "blocked above: it waits";
            // A blocked tip keeps para2 at the full width, which marks the row as done, so a later
            // visit can climb without drawing it again.
            EXPECT_EQ(b.At(11, 1).para2, row.width);
        }
    }
}

TEST(PlantRules, TheFlowerEndsAfterRowSevenAndTheLeafAfterRowTwo)
{
    struct Case {
        ET kind;
        int32_t row;
        int32_t width;
        bool movesUp;
    };
    // The widths have to match the rows: with para2 below the width the visit would go on drawing
    // instead of climbing or ending.
    const Case cases[] = {
        {ET::lotus, 6, 11, true},
        {ET::lotus, 7, 11, false},
        {ET::lotusLeaf, 1, 21, true},
        {ET::lotusLeaf, 2, 11, false},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        BaseElement& tip = b.Put(1, 1, c.kind);
        tip.para0 = 1;
        tip.para1 = c.row;
        tip.para2 = c.width; // the row is complete
        // The wood must inherit the tip's colour, so it is noted before the visit changes the
        // cell.
        const Color32 colour = tip.color;
        b.Visit(1, 1);
        const BaseElement& below = b.At(1, 1);
        const BaseElement& above = b.At(1, 2);
        if (c.movesUp) {
            EXPECT_EQ(above.elementType, c.kind) << ElementTypeName(c.kind) << " row " << c.row;
            // The climbing tip starts the next row with nothing drawn. Its stored y has to follow
            // the move, or it would disagree with the cell's place on the board.
            EXPECT_EQ(above.para1, c.row + 1);
            EXPECT_EQ(above.para2, 0);
            EXPECT_EQ(above.y, 2);
            // The cell it left is its copy as last stored, still on the finished row.
            EXPECT_EQ(below.elementType, c.kind);
            EXPECT_EQ(below.para1, c.row);
            EXPECT_EQ(below.y, 1);
        } else {
            EXPECT_EQ(below.elementType, ET::treeWood) << ElementTypeName(c.kind) << " row " << c.row;
            EXPECT_EQ(below.color, colour);
            EXPECT_EQ(above.elementType, ET::air);
        }
    }
}

TEST(PlantRules, ABlossomMakesPetalsAtRingIndicesZeroToSixWithOneUnusedWordEach)
{
    struct Case {
        int32_t width;
        int32_t height;
        int32_t x;
        int32_t y;
    };
    // In the middle of a board, and in a corner where five ring neighbours are off the board.
    for (const Case& c : {Case{3, 3, 1, 1}, Case{2, 2, 0, 0}}) {
        SingleVisitBoard b(c.width, c.height);
        // With water all round, a petal is easy to tell from a cell that was passed over. It also
        // shows that petals replace water, as they do the wooden stem below.
        GardenTest::Fill(b, 0, 0, c.width, c.height, ET::water);
        b.Put(c.x, c.y, ET::sproutFlower);
        b.board().Tile(c.x, c.y).para0 = 1;
        // No steps are left, so the sprout blooms instead of climbing.
        b.board().Tile(c.x, c.y).para1 = 0;
        if (c.width == 3) {
            b.Put(1, 0, ET::treeWood); // the stem
            b.Put(2, 0, ET::brick);    // DownRight
        }
        const int32_t rd = 40;
        b.Visit(c.x, c.y, rd);

        // Replays the visit from the same number. The grow timer's re-arm is drawn first, even
        // though the sprout ends here, and then the colour, one of the entries 2 to 5 of the
        // flower palette.
        XorShift32 s(rd);
        s.DrawInt(90, 120);
        const Color32 bloom = PaletteEntry(b, &JobPalettes::Color32Flower, 2 + s.DrawInt(0, 4));
        EXPECT_EQ(b.At(c.x, c.y).elementType, ET::treeWood);
        EXPECT_EQ(b.At(c.x, c.y).color, bloom);
        const TranformationTileJob job = b.board().MakeJob();
        for (int32_t k = 0; k < 8; ++k) {
            const Vector2Int offset = job.indexAroundTiles[k];
            const int32_t nx = c.x + offset.x;
            const int32_t ny = c.y + offset.y;
            const bool inside = nx >= 0 && nx < c.width && ny >= 0 && ny < c.height;
            // Every index takes one unused word; only a neighbour on the board draws its timer.
            int32_t timer = 0;
            // The unused word is taken for places off the board too. In the corner the ring
            // entries 0 to 3 lie outside, so four words are gone before the petal above draws its
            // timer. Skipping them would give that petal and the ones after it other timers.
            if (k < 7) {
                s.DrawInt(0, 1);
                timer = inside ? 30 + s.DrawInt(0, 20) : 0;
            }
            if (!inside) {
                continue;
            }
            const BaseElement& cell = b.At(nx, ny);
            // In the corner this place is off the board and was skipped above, so the brick is
            // looked for only on the larger board.
            if (k == 7) {
                EXPECT_EQ(cell.elementType, ET::brick) << "DownRight is left alone";
                continue;
            }
            EXPECT_EQ(cell.elementType, ET::petal) << "ring " << k;
            EXPECT_EQ(cell.color, bloom);
            EXPECT_EQ(cell.para0, timer) << "ring " << k;
            // A new petal has three steps to wander before it turns into wood.
            EXPECT_EQ(cell.para1, 3);
        }
    }
}

TEST(PlantRules, AGrassSproutClimbsAndABoxedInOneEndsAsTreeWoodWhereItStands)
{
    // Open air: the aimed cell is chosen by the percent drawn after the timer.
    struct Aim {
        int32_t lo;
        int32_t hi;
        int32_t dx;
    };
    // Percents 0 to 69 aim straight up, 70 to 84 at the upper left and 85 to 99 at the upper
    // right. All three cells are air, so the aimed one can be taken.
    for (const Aim& aim : {Aim{0, 70, 0}, Aim{70, 85, -1}, Aim{85, 100, 1}}) {
        SingleVisitBoard b(3, 3);
        BaseElement& sprout = b.Put(1, 0, ET::sproutGrass);
        sprout.para0 = 1;
        sprout.para1 = 5;
        b.Visit(1, 0, FrameWithAim(90, 120, aim.lo, aim.hi));
        const BaseElement& moved = b.At(1 + aim.dx, 1);
        EXPECT_EQ(moved.elementType, ET::sproutGrass) << aim.lo;
        // The step is counted on the tip that moves on, from 5 to 4, along with a new timer of 90
        // to 119. The cell it leaves becomes wood in the second grass colour.
        EXPECT_EQ(moved.para1, 4);
        EXPECT_GE(moved.para0, 90);
        EXPECT_LT(moved.para0, 120);
        EXPECT_EQ(b.At(1, 0).elementType, ET::treeWood);
        EXPECT_EQ(b.At(1, 0).color, PaletteEntry(b, &JobPalettes::Color32Grass, 1));
    }

    // Boxed in by brick: every due step is used up in place.
    SingleVisitBoard b(3, 3);
    // Brick fills the middle as well, and the sprout then replaces it. That leaves the eight
    // bricks counted at the end, which shows that the sprout broke through none of them.
    GardenTest::Fill(b, 0, 0, 3, 3, ET::brick);
    b.Put(1, 1, ET::sproutGrass).para1 = 3;
    for (int32_t step = 1; step <= 3; ++step) {
        // The timer is set back to 1 in each round, because the re-armed one would put off the
        // next step by 90 visits or more.
        b.board().Tile(1, 1).para0 = 1;
        b.Visit(1, 1, step);
        // The steps left go from 3 to 2, 1 and 0. The sprout is still there after two visits and
        // becomes wood on the third, when the count reaches 0.
        if (step < 3) {
            EXPECT_EQ(b.At(1, 1).elementType, ET::sproutGrass);
            EXPECT_EQ(b.At(1, 1).para1, 3 - step);
        }
    }
    EXPECT_EQ(b.At(1, 1).elementType, ET::treeWood);
    EXPECT_EQ(b.At(1, 1).color, PaletteEntry(b, &JobPalettes::Color32Grass, 1));
    EXPECT_EQ(b.Count(ET::brick), 8);
}

TEST(PlantRules, SeedsSproutOnlyOnAshOrSoilAndTurnToWoodBesideFire)
{
    struct Case {
        ET seed;
        ET down; // ring index 0
        ET up;   // ring index 4
        int32_t timer;
        ET after;
        int32_t timerAfter;
    };
    // Ring order decides when two neighbours matter. The cell below comes first, so ash there
    // hides the fire above and the timer just runs from 5 to 4. Brick does not end the search, so
    // in that case the fire is found. Over sand the timer does not run at all and stays at 1.
    const Case cases[] = {
        {ET::grassSeed, ET::soil, ET::air, 1, ET::sproutGrass, 0},
        {ET::grassSeed, ET::soil, ET::air, 5, ET::grassSeed, 4},
        {ET::grassSeed, ET::sand, ET::air, 1, ET::grassSeed, 1}, // sand never counts
        {ET::grassSeed, ET::ash, ET::fire, 5, ET::grassSeed, 4}, // ash comes first in ring order
        {ET::grassSeed, ET::brick, ET::fire, 5, ET::treeWood, 0},
        {ET::flowerSeed, ET::ash, ET::air, 1, ET::sproutFlower, 0},
        {ET::lianaSeed, ET::soil, ET::air, 1, ET::sproutLiana, 0},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        b.Put(1, 0, c.down);
        b.Put(1, 2, c.up);
        BaseElement& seed = b.Put(1, 1, c.seed);
        // Seeds keep their timer in para2 and not in para0 as the sprouts do.
        seed.para2 = c.timer;
        const Color32 colour = seed.color;
        b.Visit(1, 1);
        const BaseElement& cell = b.At(1, 1);
        EXPECT_EQ(cell.elementType, c.after) << ElementTypeName(c.seed) << " on " << ElementTypeName(c.down);
        // The timer is compared only where the seed is still a seed; in the other cases timerAfter
        // is a filler.
        if (c.after == c.seed) {
            EXPECT_EQ(cell.para2, c.timerAfter) << ElementTypeName(c.down);
        } else if (c.after == ET::treeWood) {
            EXPECT_EQ(cell.color, colour);
        }
    }
    // Pairs the three sprout kinds with their palettes by member pointer, so that one loop can
    // check that a new sprout takes entry 0.
    const std::pair<ET, PaletteView JobPalettes::*> sprouts[] = {{ET::sproutGrass, &JobPalettes::Color32Grass},
        {ET::sproutFlower, &JobPalettes::Color32Flower}, {ET::sproutLiana, &JobPalettes::Color32Liana}};
    for (const auto& [kind, palette] : sprouts) {
        SingleVisitBoard b(3, 3);
        b.Put(1, 0, ET::soil);
        b.Put(1, 1, kind == ET::sproutGrass ? ET::grassSeed : kind == ET::sproutFlower ? ET::flowerSeed : ET::lianaSeed)
            .para2 = 1;
        b.Visit(1, 1);
        EXPECT_EQ(b.At(1, 1).color, PaletteEntry(b, palette, 0)) << ElementTypeName(kind);
    }
}

TEST(PlantRules, ALotusSeedSproutsOnlyTouchingWaterWithGroundBelow)
{
    struct Case {
        int32_t y;  // 0: the bottom row
        ET below;   // at (1, y − 1)
        bool sprouts;
    };
    // What lies below must be ground. Hyacinth, its seed and water do not count, although in the
    // last case the seed touches water on two sides.
    const Case cases[] = {
        {1, ET::brick, true},
        {1, ET::sand, true},
        {0, ET::air, true}, // the bottom edge is ground
        {1, ET::hyacinth, false},
        {1, ET::hyacinthSeed, false},
        {1, ET::water, false},
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(3, 3);
        if (c.y > 0) {
            b.Put(1, c.y - 1, c.below);
        }
        // The water beside the seed is the same in all these cases, so the result depends only on
        // what is below.
        b.Put(0, c.y, ET::water);
        b.Put(1, c.y, ET::lotusSeed).para2 = 1;
        b.Visit(1, c.y);
        // Counting over the whole board also catches a sprout that came up in a cell next to the
        // seed.
        EXPECT_EQ(b.Count(ET::sproutLotus) > 0, c.sprouts) << ElementTypeName(c.below);
        if (c.sprouts) {
            EXPECT_EQ(b.At(1, c.y).elementType, ET::sproutLotus);
            // A 1 in para3 marks the stem that will end as a flower. The sprouts beside it get 0
            // and end as leaves.
            EXPECT_EQ(b.At(1, c.y).para3, 1);
            EXPECT_EQ(b.At(1, c.y).color, PaletteEntry(b, &JobPalettes::Color32SproutLotus, 0));
        }
    }

    // Two chances of 65 %: up-left passes, up-right fails; a Solid cell never becomes a sprout.
    const int32_t rd = FrameWhere([](XorShift32& s) { return s.DrawInt(0, 100) < 65 && s.DrawInt(0, 100) >= 65; });
    // With brick at the upper left that cell's chance is still drawn. Were it skipped, the upper
    // right would get the passing draw and sprout, and the check for water there would fail.
    for (const ET upLeft : {ET::water, ET::brick}) {
        SingleVisitBoard b(3, 3);
        b.Put(1, 0, ET::brick);
        b.Put(0, 1, ET::water);
        b.Put(0, 2, upLeft);
        b.Put(2, 2, ET::water);
        b.Put(1, 1, ET::lotusSeed).para2 = 1;
        b.Visit(1, 1, rd);
        EXPECT_EQ(b.At(0, 2).elementType, upLeft == ET::water ? ET::sproutLotus : ET::brick);
        if (upLeft == ET::water) {
            EXPECT_EQ(b.At(0, 2).para3, 0) << "a leaf sprout";
        }
        EXPECT_EQ(b.At(2, 2).elementType, ET::water);
    }
}

TEST(PlantRules, LianaLeansPickTheirDirectionAndAnUnknownLeanGrowsAsLeanZero)
{
    struct Case {
        int32_t lean;
        int32_t lo; // percent band
        int32_t hi;
        int32_t dx;
        int32_t dy;
    };
    // One percent picks the band, and the lean says which direction a band stands for: 0 to 39
    // means up for lean 0 but up-left for lean 1. The leans 7 and −1 have no bands of their own
    // and must act like lean 0 instead of leaving the sprout without a direction.
    const Case cases[] = {
        {0, 0, 40, 0, 1},    // Up
        {0, 80, 90, -1, 0},  // Left
        {1, 0, 40, -1, 1},   // UpLeft
        {1, 90, 100, -1, -1}, // DownLeft
        {2, 60, 80, 1, 0},   // Right
        {2, 90, 100, 1, -1}, // DownRight
        {7, 40, 60, -1, 1},  // as lean 0: UpLeft
        {-1, 60, 80, 1, 1},  // as lean 0: UpRight
    };
    for (const Case& c : cases) {
        SingleVisitBoard b(5, 5);
        BaseElement& sprout = b.Put(2, 2, ET::sproutLiana);
        sprout.para0 = 1;
        sprout.para1 = 100;
        // At 5 the branch timer is not due, so the cell left behind becomes wood and not a branch.
        sprout.para2 = 5;
        sprout.para3 = 3;
        sprout.para4 = c.lean;
        b.Visit(2, 2, FrameWithAim(50, 80, c.lo, c.hi));
        EXPECT_EQ(b.At(2 + c.dx, 2 + c.dy).elementType, ET::sproutLiana) << "lean " << c.lean << " band " << c.lo;
        EXPECT_EQ(b.At(2, 2).elementType, ET::treeWood);
        EXPECT_EQ(b.At(2, 2).color, PaletteEntry(b, &JobPalettes::Color32Liana, 1));
        EXPECT_EQ(b.At(0, 0).elementType, ET::air);
    }
}

TEST(PlantRules, ALianaBranchStartsBehindTheSproutWithItsOwnDraws)
{
    SingleVisitBoard b(5, 5);
    BaseElement& sprout = b.Put(2, 2, ET::sproutLiana);
    sprout.para0 = 1;
    sprout.para1 = 100;
    sprout.para2 = 1; // branch due
    sprout.para3 = 2;
    sprout.para4 = 0;
    const int32_t rd = FrameWithAim(50, 80, 0, 40); // Up
    b.Visit(2, 2, rd);

    // After timer and aim comes the growing sprout's next branch time, 10 to 29. The new branch
    // then draws its lean of 0 to 2, its length of 50 to 119, its first branch time of 30 to 49
    // and its own number of branches, 0 to 4. The order matters, because each draw moves the
    // generator on.
    XorShift32 s(rd);
    const int32_t timer = s.DrawInt(50, 80);
    s.DrawInt(0, 100);
    const int32_t nextBranch = s.DrawInt(10, 30);
    const int32_t lean = s.DrawInt(0, 3);
    const int32_t length = 50 + s.DrawInt(0, 70);
    const int32_t firstBranch = 30 + s.DrawInt(0, 20);
    const int32_t branches = s.DrawInt(0, 5);

    const BaseElement& tip = b.At(2, 3);
    EXPECT_EQ(tip.elementType, ET::sproutLiana);
    EXPECT_EQ(tip.para0, timer);
    EXPECT_EQ(tip.para1, 99);
    EXPECT_EQ(tip.para2, nextBranch);
    // The branch is taken off the growing tip's own count, which goes from 2 to 1.
    EXPECT_EQ(tip.para3, 1);
    // The branch starts in the cell the sprout has just left, where a plain step would leave wood.
    const BaseElement& branch = b.At(2, 2);
    EXPECT_EQ(branch.elementType, ET::sproutLiana);
    EXPECT_EQ(branch.color, PaletteEntry(b, &JobPalettes::Color32Liana, 0));
    EXPECT_EQ(branch.para4, lean);
    EXPECT_EQ(branch.para1, length);
    EXPECT_EQ(branch.para2, firstBranch);
    EXPECT_EQ(branch.para3, branches);
    EXPECT_EQ(branch.y, 2);
}

TEST(PlantRules, ALotusStemCountsOnlyItsStepsAboveWaterAndEndsAsFlowerOrLeaf)
{
    struct Grow {
        ET above;
        bool moves;
        int32_t stepsAfter;
    };
    const int32_t rd = FrameWithAim(50, 80, 0, 70); // Up
    // Water and wood are crossed for free and leave the count at 3, while a step into air costs
    // one. Brick stops the stem without using up a step, unlike the boxed-in grass sprout, which
    // spends its steps in place.
    for (const Grow& g : {Grow{ET::water, true, 3}, Grow{ET::treeWood, true, 3}, Grow{ET::air, true, 2},
             Grow{ET::brick, false, 3}}) {
        SingleVisitBoard b(3, 3);
        b.Put(1, 1, g.above);
        BaseElement& stem = b.Put(1, 0, ET::sproutLotus);
        stem.para0 = 1;
        stem.para1 = 3;
        b.Visit(1, 0, rd);
        const BaseElement& tip = b.At(1, g.moves ? 1 : 0);
        EXPECT_EQ(tip.elementType, ET::sproutLotus) << ElementTypeName(g.above);
        EXPECT_EQ(tip.para1, g.stepsAfter) << ElementTypeName(g.above);
        if (g.moves) {
            EXPECT_EQ(b.At(1, 0).elementType, ET::treeWood);
            EXPECT_EQ(b.At(1, 0).color, PaletteEntry(b, &JobPalettes::Color32SproutLotus, 1));
        }
    }
    // With no steps left, para3 chooses the end: 1 gives a flower and 0 a leaf. With 2, which is
    // neither, the stem stays a sprout.
    for (const auto& [role, kind] : {std::pair{1, ET::lotus}, std::pair{0, ET::lotusLeaf}, std::pair{2, ET::sproutLotus}}) {
        SingleVisitBoard b(3, 3);
        BaseElement& stem = b.Put(1, 1, ET::sproutLotus);
        stem.para0 = 1;
        stem.para1 = 0;
        stem.para3 = role;
        b.Visit(1, 1);
        EXPECT_EQ(b.At(1, 1).elementType, kind) << role;
        if (kind != ET::sproutLotus) {
            EXPECT_EQ(b.At(1, 1).color, PaletteEntry(b, &JobPalettes::Color32SproutLotus, 0));
            // The flower and the leaf read para1 as their row and para2 as the cells drawn in it,
            // so both have to be 0 for the picture to start at its first row.
            EXPECT_EQ(b.At(1, 1).para1, 0);
            EXPECT_EQ(b.At(1, 1).para2, 0);
        }
    }
}

TEST(PlantRules, APetalWandersIntoFreeCellsAndEndsAsWoodOfItsColour)
{
    SingleVisitBoard b(3, 3);
    BaseElement& petal = b.Put(1, 1, ET::petal);
    petal.color = Color32{200, 40, 90, 255};
    petal.para0 = 1;
    petal.para1 = 2;
    const int32_t rd = 9;
    b.Visit(1, 1, rd);
    XorShift32 s(rd);
    s.DrawInt(90, 120);
    // The timer is drawn before the direction, as in the rule. From the middle of an otherwise
    // empty board all eight neighbours are free cells, so the petal can move whichever way is
    // drawn.
    const Vector2Int step = b.board().IndexAroundTiles()[static_cast<size_t>(s.DrawInt(0, 8))];
    const BaseElement& moved = b.At(1 + step.x, 1 + step.y);
    EXPECT_EQ(moved.elementType, ET::petal);
    EXPECT_EQ(moved.para1, 1);
    EXPECT_EQ(b.At(1, 1).elementType, ET::treeWood);
    EXPECT_EQ(b.At(1, 1).color, (Color32{200, 40, 90, 255}));

    // With no steps left the petal turns to wood where it is, and the timer falling due moves it
    // no further.
    SingleVisitBoard done(3, 3);
    BaseElement& last = done.Put(1, 1, ET::petal);
    last.color = Color32{200, 40, 90, 255};
    last.para0 = 1;
    last.para1 = 0;
    done.Visit(1, 1);
    EXPECT_EQ(done.At(1, 1).elementType, ET::treeWood);
    EXPECT_EQ(done.At(1, 1).color, (Color32{200, 40, 90, 255}));
}

TEST(PlantRules, EveryLivingPartAndSeedBesideFireBecomesTreeWoodOfItsOwnColour)
{
    for (const ET kind : {ET::grassSeed, ET::flowerSeed, ET::lianaSeed, ET::lotusSeed, ET::sproutGrass,
             ET::sproutFlower, ET::sproutLiana, ET::sproutLotus, ET::petal, ET::lotus, ET::lotusLeaf}) {
        SingleVisitBoard b(3, 3);
        // Brick is neither soil nor ash, so a seed does not settle on its ground before it gets to
        // the fire. The fire touches the cell only at a corner, which is enough.
        b.Put(1, 0, ET::brick);
        b.Put(2, 2, ET::fire);
        BaseElement& cell = b.Put(1, 1, kind);
        // Giving the cell a colour of its own shows that the wood takes over that colour and not a
        // palette entry.
        cell.color = Color32{1, 2, 3, 255};
        cell.para0 = 50; // no timer runs out on this visit
        b.Visit(1, 1);
        EXPECT_EQ(b.At(1, 1).elementType, ET::treeWood) << ElementTypeName(kind);
        EXPECT_EQ(b.At(1, 1).color, (Color32{1, 2, 3, 255})) << ElementTypeName(kind);
        EXPECT_EQ(b.At(1, 1).para2, 0) << "not yet burning";
    }
}

TEST(PlantRules, GrownInTheOpenTheFlowerAndTheLeafDrawTheirWholePicturesAndNothingAbove)
{
    struct Picture {
        ET kind;
        std::vector<int32_t> widths;
        std::vector<int32_t> centres;
    };
    // These are the widths and centres of the row tables in the first plant test, here checked on
    // a picture that has grown by itself.
    const Picture pictures[] = {
        {ET::lotus, {5, 9, 13, 15, 17, 17, 11, 11}, {2, 9, 20, 34, 50, 67, 81, 92}},
        {ET::lotusLeaf, {15, 21, 11}, {7, 25, 41}},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(ElementTypeName(picture.kind));
        constexpr int32_t kX = 12;
        constexpr int32_t kY = 1;
        SandboxBoard sandbox(8);
        GridBoard& board = sandbox.board();
        board.InitMatrix(25, 12);
        board.ChangeTileElement(kX, kY, picture.kind);
        // Whole passes let the timers run down on their own, so the run has to be long enough for
        // either picture to be complete.
        for (int32_t frame = 0; frame < 2500; ++frame) {
            board.RunPass(1 + frame);
        }
        const TranformationTileJob job = board.MakeJob();
        const auto rows = static_cast<int32_t>(picture.widths.size());
        // One row more than the picture has is looked at. There half is −1, so the condition below
        // holds for any dx, and the whole row above the picture has to be air.
        for (int32_t k = 0; k <= rows; ++k) {
            const int32_t half = k < rows ? picture.widths[static_cast<size_t>(k)] / 2 : -1;
            for (int32_t x = 0; x < board.Width(); ++x) {
                const BaseElement& cell = std::as_const(board).Tile(x, kY + k);
                const int32_t dx = x - kX;
                if (dx < -half || dx > half) {
                    EXPECT_EQ(cell.elementType, ET::air) << "row " << k << ", dx " << dx;
                    continue;
                }
                const int32_t centre = picture.centres[static_cast<size_t>(k)];
                if (dx != 0) {
                    EXPECT_EQ(cell.elementType, ET::treeWood) << "row " << k << ", dx " << dx;
                    // Palette entries run from left to right across a row. In flower row 1 the
                    // centre is entry 9, so dx = −4 reads entry 5, the first of that row.
                    EXPECT_EQ(cell.color, picture.kind == ET::lotus ? job.Color32Lotus[centre + dx] : job.Color32LotusLeaf[0])
                        << "row " << k << ", dx " << dx;
                } else if (k + 1 < rows) {
                    // The column below the tip stays of the part's kind, in its row's centre colour.
                    EXPECT_EQ(cell.elementType, picture.kind) << "row " << k;
                    EXPECT_EQ(cell.color, job.Color32Lotus[centre]) << "row " << k;
                } else if (picture.kind == ET::lotusLeaf) {
                    // The leaf's top cell has one fixed result, wood in the centre colour of its
                    // last row, entry 41.
                    EXPECT_EQ(cell.elementType, ET::treeWood);
                    EXPECT_EQ(cell.color, job.Color32Lotus[centre]);
                } else {
                    // The flower's column keeps climbing into its finished tip and drawing the
                    // last row again, so that cell is the tip or the column cell redrawing it.
                    EXPECT_TRUE(cell.elementType == ET::treeWood || cell.elementType == ET::lotus);
                    // For the flower these are the entries 92 and 81, the centres of rows 7 and 6.
                    EXPECT_TRUE(cell.color == job.Color32Lotus[centre] ||
                        cell.color == job.Color32Lotus[picture.centres[static_cast<size_t>(k - 1)]]);
                }
            }
        }
    }
}

TEST(PlantRules, ALotusStemCrossesDeepWaterFreelyAndFlowersItsCountOfCellsAboveTheSurface)
{
    constexpr int32_t kSurface = 29; // the top row of water
    SandboxBoard sandbox(4);
    GridBoard& board = sandbox.board();
    // The highest end of a stem is row 29 + 34 = 63, so 70 rows leave room for it.
    board.InitMatrix(9, 70);
    for (int32_t x = 0; x < 9; ++x) {
        for (int32_t y = 0; y <= kSurface; ++y) {
            board.ChangeTileElement(x, y, ET::water);
        }
    }
    // The stem starts at the bottom of 30 rows of water, so the steps up to row 29 are free and
    // the first that counts is the one into row 30.
    board.ChangeTileElement(4, 0, ET::sproutLotus);
    // Makes this stem end as a flower, which is what the search below waits for.
    board.Tile(4, 0).para3 = 1;
    // The count is set when the cell is made, somewhere from 5 to 34, and must be read before the
    // run, because growing uses it up.
    const int32_t aboveWater = board.Tile(4, 0).para1;
    ASSERT_GE(aboveWater, 5);
    ASSERT_LT(aboveWater, 35);
    const BaseElement* flower = nullptr;
    // The run stops after the first pass that shows a flower. In later passes the flower would
    // climb through its own rows, and its y would no longer tell where the stem ended.
    for (int32_t frame = 0; frame < 8000 && flower == nullptr; ++frame) {
        board.RunPass(1 + frame * 7);
        for (const BaseElement& cell : std::as_const(board).Tiles()) {
            if (cell.elementType == ET::lotus) {
                // The pointer leads to a cell on the board and not to a copy. No further pass runs
                // once it is set, so the cell still holds the flower when it is read below.
                flower = &cell;
            }
        }
    }
    ASSERT_NE(flower, nullptr);
    // Had the water used up steps, the flower would open lower down. A count of 5 puts it at row
    // 29 + 5 = 34.
    EXPECT_EQ(flower->y, kSurface + aboveWater);
}
