/*
 * Checks how a cell record is filled when its kind is set, against values worked out apart from
 * the code under test. The helpers rebuild the random stream word by word and scale a word into a
 * range, so a test can say which word of the stream a para field must come from. That makes the
 * order of draws part of the contract for the kinds checked in this way, not just the ranges. The
 * last tests cover kind names, the board bounds check and the set of kinds that can rot.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "MainGame/Scripts/ElementConfig/ElementConfigs.h"
#include "MainGame/Scripts/GameLogic/Grid/BaseElement.h"
#include "MainGame/Scripts/GameLogic/Grid/MatrixUltilFunction.h"
#include "MainGame/Scripts/GameLogic/Grid/XorShift32.h"

namespace {

constexpr Color32 kGrey{100, 100, 100, 255};

// rdSeed goes in before SetBaseInfo because the reset reads it there: the stream starts from x +
// 999 * y + 1 + rdSeed. Set afterwards, it would have no effect on the paras.
BaseElement Typed(int x, int y, ElementType type, int32_t rdSeed = 0)
{
    BaseElement e{};
    e.rdSeed = rdSeed;
    e.SetBaseInfo(x, y, type, kGrey);
    return e;
}

// Gathers the nine paras in index order, so that whole resets compare in one step and a value that
// lands in the wrong field shows as a difference.
std::array<int32_t, 9> Paras(const BaseElement& e)
{
    return {e.para0, e.para1, e.para2, e.para3, e.para4, e.para5, e.para6, e.para7, e.para8};
}

// The k-th word (from 1) of a stream seeded `seed`, worked out step by step.
uint32_t Word(uint32_t seed, int k)
{
    uint32_t s = seed;
    for (int i = 0; i < k; ++i) {
        // For seed 1 the first shift gives 8193, the right shift changes nothing, and the last
        // gives 8193 ^ 262176 = 270369. The steps rely on uint32_t dropping the high bits, and a
        // seed of 0 would stay 0 for ever.
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
    }
    return s;
}

// Scales a word into [min, max) by keeping the high half of a 64-bit product, so max itself never
// comes out. For [10, 75) and word 307599695, 65 * 307599695 >> 32 is 4 and the result is 14. max
// must not be below min, since a negative width would become a huge unsigned one.
int32_t Draw(int32_t min, int32_t max, uint32_t word)
{
    return min + static_cast<int32_t>((static_cast<uint64_t>(max - min) * word) >> 32);
}

} // namespace

TEST(XorShift32, SequenceFromSeedOne)
{
    XorShift32 r(1);
    const uint32_t expected[] = {270369u, 67634689u, 2647435461u, 307599695u};
    for (uint32_t word : expected) {
        EXPECT_EQ(r.Word(), word);
        // Word() and one draw together must move the stream on by exactly one word, even though a
        // range one wide has only one possible result.
        r.DrawInt(0, 1);
    }
}

TEST(XorShift32, NarrowRangesGiveTheirLowerBound)
{
    XorShift32 r(12345);
    for (int i = 0; i < 100; ++i) {
        // A width of 1 times a 32-bit word stays below 2^32, so the shift leaves 0 and the lower
        // bound comes back. The empty range from 7 to 7 has width 0 and ends the same way.
        EXPECT_EQ(r.DrawInt(0, 1), 0);
        EXPECT_EQ(r.DrawInt(1, 2), 1);
        EXPECT_EQ(r.DrawInt(7, 7), 7);
    }
}

TEST(CellRecord, WaterAtOriginGetsBaseValuesAndResetFromSeedOne)
{
    // Position (0, 0) with rdSeed 0 gives seed 0 + 999 * 0 + 1 = 1, hence the same words as in
    // SequenceFromSeedOne.
    const BaseElement e = Typed(0, 0, ElementType::water);
    EXPECT_EQ(e.substanceState, SubstanceState::Liquid);
    EXPECT_EQ(e.density, 1000);
    EXPECT_EQ(e.temperature, 15);
    EXPECT_EQ(e.thermalConductivity, 20);
    EXPECT_FALSE(e.isCanCorrode);
    EXPECT_FALSE(e.isFire);
    // Words 270369, 67634689, 2647435461, 307599695 drawn in [0,1), [1,2), [2,5), [10,75).
    EXPECT_EQ(e.para0, 0);
    EXPECT_EQ(e.para1, 1);
    // Third word: 3 * 2647435461 >> 32 is 1, added to the lower bound 2. The two one-wide ranges
    // before it have each used up a word.
    EXPECT_EQ(e.para2, 3);
    EXPECT_EQ(e.para7, 14);
    EXPECT_EQ(e.color, kGrey);
}

TEST(CellRecord, KeptFieldsSurviveRetyping)
{
    BaseElement e = Typed(3, 4, ElementType::water);
    e.paraConductivity = 77;
    e.rdSeed = 9;
    // This overload takes no position, so x and y must stay as they were. The new density shows
    // that the base values were rewritten while the temperature was left alone.
    e.SetBaseInfo(ElementType::sand, kGrey);
    EXPECT_EQ(e.temperature, 15) << "sand keeps the temperature of what it replaced";
    EXPECT_EQ(e.density, 1400);
    EXPECT_EQ(e.paraConductivity, 77);
    EXPECT_EQ(e.rdSeed, 9);
    EXPECT_EQ(e.x, 3);
    EXPECT_EQ(e.y, 4);

    BaseElement lava = Typed(0, 0, ElementType::lava);
    // A copy, because the next call rewrites lava in place. simpleColor keeps the state, density,
    // temperature and fire flag of what it replaces, but its conductivity drops to 0.
    const BaseElement before = lava;
    lava.SetBaseInfo(ElementType::simpleColor, kGrey);
    EXPECT_EQ(lava.substanceState, before.substanceState);
    EXPECT_EQ(lava.density, before.density);
    EXPECT_EQ(lava.temperature, before.temperature);
    EXPECT_EQ(lava.isFire, before.isFire);
    EXPECT_EQ(lava.thermalConductivity, 0);
    EXPECT_EQ(lava.elementType, ElementType::simpleColor);
}

TEST(CellRecord, KindsWithoutResetBranchKeepAllParas)
{
    for (ElementType type : {ElementType::diamond, ElementType::brick, ElementType::petal, ElementType::blackHole,
             ElementType::tnt, ElementType::simpleColor, ElementType::rust, ElementType::slakedLime,
             ElementType::air}) {
        BaseElement e{};
        // Nine different values, so that a reset which swapped two fields would show as well as
        // one which overwrote them.
        e.para0 = 11, e.para1 = 12, e.para2 = 13, e.para3 = 14, e.para4 = 15;
        e.para5 = 16, e.para6 = 17, e.para7 = 18, e.para8 = 19;
        const auto before = Paras(e);
        e.SetBaseInfo(5, 6, type, kGrey);
        EXPECT_EQ(Paras(e), before) << ElementTypeName(type);
    }
}

TEST(CellRecord, ResetDependsOnPositionAndSeedOnly)
{
    // Equal position and seed must repeat exactly, with nothing carried over from earlier calls.
    // Two cells share a stream only when their sums agree, as (999, 0) and (0, 1) would with 1000.
    EXPECT_EQ(Paras(Typed(2, 3, ElementType::acid)), Paras(Typed(2, 3, ElementType::acid)));
    // Seeds 2 and 1000.
    EXPECT_NE(Paras(Typed(1, 0, ElementType::acid)), Paras(Typed(0, 1, ElementType::acid)));
    // A pump fill at (1, 0) in a frame with rdNumber 500 resets from seed 502.
    const BaseElement pumped = Typed(1, 0, ElementType::water, 500);
    // Word numbers follow the order of drawing, not the para index: para7 is water's fourth draw
    // and para2 its third.
    EXPECT_EQ(pumped.para7, Draw(WaterConfig::MinDelayVaporize, WaterConfig::MaxDelayVaporize, Word(502, 4)));
    EXPECT_EQ(pumped.para2, Draw(WaterConfig::MinDelayMoveDiagonal, WaterConfig::MaxDelayMoveDiagonal, Word(502, 3)));
}

TEST(CellRecord, ResetDrawOrderFollowsEachKind)
{
    // Ash draws fall, then slide (para2), then drift (para1).
    const BaseElement ash = Typed(7, 2, ElementType::ash);
    // 7 + 1998 + 1 = 2006, the position seed with rdSeed left at 0.
    const uint32_t seed = 7 + 999 * 2 + 1;
    EXPECT_EQ(ash.para0, Draw(AshConfig::MinDelayFall, AshConfig::MaxDelayFall, Word(seed, 1)));
    EXPECT_EQ(ash.para2, Draw(AshConfig::MinDelayMoveDiagonal, AshConfig::MaxDelayMoveDiagonal, Word(seed, 2)));
    EXPECT_EQ(ash.para1, Draw(AshConfig::MinDelayMoveCross, AshConfig::MaxDelayMoveCross, Word(seed, 3)));

    // A firework's legs are signed steps with their magnitudes copied; its colour base is w7.
    for (int x = 0; x < 40; ++x) {
        const BaseElement spark = Typed(x, 5, ElementType::fireWork);
        const uint32_t s = static_cast<uint32_t>(x) + 999 * 5 + 1;
        // One draw gives the size, 1 to 4, and the next the sign, negative on 1, so a leg is never
        // 0. Word() starts again from the seed each time, so the order in which the two factors
        // are evaluated does not matter.
        const int32_t h = Draw(1, 5, Word(s, 3)) * (Draw(0, 2, Word(s, 4)) == 1 ? -1 : 1);
        const int32_t v = Draw(1, 5, Word(s, 5)) * (Draw(0, 2, Word(s, 6)) == 1 ? -1 : 1);
        EXPECT_EQ(spark.para0, SparkConfig::DelayFly);
        EXPECT_EQ(spark.para3, h);
        EXPECT_EQ(spark.para4, v);
        EXPECT_EQ(spark.para5, std::abs(h));
        EXPECT_EQ(spark.para6, std::abs(v));
        EXPECT_EQ(spark.para7, 0);
        EXPECT_EQ(spark.para8, Draw(0, 4, Word(s, 7)));
    }

    const BaseElement bolt = Typed(0, 0, ElementType::thunderPoint);
    EXPECT_EQ(bolt.para7, -1);
    const BaseElement pump = Typed(0, 0, ElementType::pumpThunder);
    // Word 1 of seed 1 is 270369, and 70 * 270369 >> 32 is 0, so this pump gets the lowest value,
    // 30. The highest possible is 99.
    EXPECT_EQ(pump.para0, 30 + Draw(0, 70, Word(1, 1)));
}

// Fills the paras with a marker, resets the cell and reads off which fields changed. A reset that
// starts or stops writing a field needs its row changed to match.
TEST(CellRecord, EachResetWritesExactlyItsKindsParaFields)
{
    using ET = ElementType;
    struct Case {
        ElementType type;
        const char* written; // para indices the reset writes
    };
    const Case cases[] = {
        {ET::water, "0127"}, {ET::fire, "01"}, {ET::flame, "01"}, {ET::vapor, "012"}, {ET::acidGas, "012"},
        {ET::wood, "012"}, {ET::coal, "012"}, {ET::candleWick, "012"}, {ET::treeWood, "012"}, {ET::ash, "012"},
        {ET::acid, "0123457"}, {ET::NaOH, "0123"}, {ET::petrol, "012345"}, {ET::sand, "01"}, {ET::dryIce, "012"},
        {ET::phosphorus, "01234"}, {ET::quicklime, "012"}, {ET::ironFilings, "0123"}, {ET::mushroomSeed, "012"},
        {ET::magnesium, "012345"}, {ET::NaCl, "012"}, {ET::soil, "0123"}, {ET::ice, "0"}, {ET::snow, "0123"},
        {ET::spark, "01234567"}, {ET::fireWork, "012345678"}, {ET::gunpowder, "01"}, {ET::fireworkPowder, "01"},
        {ET::methane, "012"}, {ET::neon, "0123456"}, {ET::Nitrogen, "0123456"}, {ET::mercuryVapor, "0123"},
        {ET::carbonDioxide, "013"}, {ET::grassSeed, "012"}, {ET::flowerSeed, "012"}, {ET::lianaSeed, "012"},
        {ET::lotusSeed, "012"}, {ET::sproutGrass, "01"}, {ET::sproutFlower, "01"}, {ET::sproutLiana, "0123"},
        {ET::sproutLotus, "01"}, {ET::lotus, "012"}, {ET::lotusLeaf, "012"}, {ET::lava, "0123456"},
        {ET::liquidNitrogen, "0127"}, {ET::mercury, "012345678"}, {ET::thunder, "01"}, {ET::pumpThunder, "0"},
        {ET::thunderPoint, "012347"}, {ET::metal, "0"}, {ET::pumpWater, "0"}, {ET::pumpFire, "0"},
        {ET::pumpAcid, "0"}, {ET::pumpSand, "0"}, {ET::pumpSnow, "0"}, {ET::pumpGunpowder, "0"},
        {ET::pumpPetrol, "0"}, {ET::pumpMethane, "0"}, {ET::pumpSoil, "0"}, {ET::pumpLava, "0"},
        {ET::pumpFireworkPowder, "0"}, {ET::pumpNeon, "0"}, {ET::pumpFlame, "0"}, {ET::Sodium, "012345678"},
        {ET::magnet, "0"}, {ET::uvLamp, "012"}, {ET::fluorite, "01"}, {ET::ant, "01234"}, {ET::fish, "01234"},
        {ET::butterfly, "012"}, {ET::bomb, "01"}, {ET::meteor, "012"}, {ET::nuclearBomb, "012"},
        {ET::grenade, "012"}, {ET::antimatter, "01"}, {ET::freezeSolid, "45"}, {ET::glass, "0"},
        {ET::meltingGlass, "0123"}, {ET::rot, "1234"}, {ET::rotSpore, "03"}, {ET::sproutMushroom, "012"},
        {ET::mushroom, "01"}, {ET::hyacinthSeed, "02"}, {ET::sproutHyacinth, "0123"}, {ET::hyacinth, "01234"},
        {ET::diamond, ""}, {ET::brick, ""}, {ET::petal, ""}, {ET::blackHole, ""}, {ET::tnt, ""},
        {ET::simpleColor, ""}, {ET::rust, ""}, {ET::slakedLime, ""}, {ET::air, ""},
    };
    // Stops the test when a kind is added without a row. Only the number of rows is compared, so
    // each kind must appear once.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(kElementTypeCount));
    // A field counts as written when it no longer holds this marker, so the marker must be a value
    // that no reset produces.
    constexpr int32_t kUntouched = 0x5EEDF00D;
    for (const Case& c : cases) {
        BaseElement e{};
        e.para0 = e.para1 = e.para2 = e.para3 = e.para4 = e.para5 = e.para6 = e.para7 = e.para8 = kUntouched;
        e.paraConductivity = kUntouched;
        e.SetBaseInfo(3, 7, c.type, kGrey);
        const auto paras = Paras(e);
        std::string written;
        for (int k = 0; k < 9; ++k) {
            if (paras[static_cast<size_t>(k)] != kUntouched) {
                // Digits are appended in rising order, so a row must list them that way too:
                // water's fields 0, 1, 2 and 7 read "0127".
                written += static_cast<char>('0' + k);
            }
        }
        EXPECT_EQ(written, c.written) << ElementTypeName(c.type);
        EXPECT_EQ(e.paraConductivity, kUntouched) << ElementTypeName(c.type);
    }
}

TEST(CellRecord, SpriteBackedKindsStartWithoutObjectSlot)
{
    for (ElementType type : {ElementType::bomb, ElementType::meteor, ElementType::nuclearBomb}) {
        BaseElement e{};
        e.SetBaseInfo(0, 0, type, kGrey);
        // Slot 0 is a real slot, so the reset has to write the "none" value; a para1 left at 0
        // would point at a sprite that may belong to another cell.
        EXPECT_EQ(e.para1, kNoObjectSlot) << ElementTypeName(type);
    }
}

TEST(CellRecord, NamesRoundTripForEveryKind)
{
    // Relies on the kinds being numbered from 0 without gaps.
    for (int32_t value = 0; value < kElementTypeCount; ++value) {
        const auto type = static_cast<ElementType>(value);
        ASSERT_FALSE(ElementTypeName(type).empty());
        EXPECT_EQ(ParseElementType(ElementTypeName(type)), type);
    }
    EXPECT_EQ(ParseElementType("NaOH"), ElementType::NaOH);
    // Parsing is case-sensitive, and an unknown name gives nullopt rather than some default kind.
    EXPECT_EQ(ParseElementType("naoh"), std::nullopt);
    EXPECT_EQ(ElementTypeName(ElementType::magnesium), "magnesium");
    // The loop above found a name for each value below the count, so 94 lies past the last kind.
    // Such a value gives an empty name.
    EXPECT_TRUE(ElementTypeName(static_cast<ElementType>(94)).empty());
}

TEST(MatrixUltilFunction, BoundsTest)
{
    EXPECT_FALSE(MatrixUltilFunction::CheckTileInsideMatrix(-1, 0, 4, 3));
    EXPECT_FALSE(MatrixUltilFunction::CheckTileInsideMatrix(4, 0, 4, 3));
    EXPECT_FALSE(MatrixUltilFunction::CheckTileInsideMatrix(0, -1, 4, 3));
    EXPECT_FALSE(MatrixUltilFunction::CheckTileInsideMatrix(0, 3, 4, 3));
    EXPECT_TRUE(MatrixUltilFunction::CheckTileInsideMatrix(0, 0, 4, 3));
    EXPECT_TRUE(MatrixUltilFunction::CheckTileInsideMatrix(3, 2, 4, 3));
    // The offset is added before the check: (2, 1) + (1, 1) is (3, 2), the last cell of a 4 by 3
    // board, while (3, 2) + (1, 0) reaches x = 4, one past it.
    EXPECT_TRUE(MatrixUltilFunction::CheckTileInsideMatrix(2, 1, 4, 3, Vector2Int{1, 1}));
    EXPECT_FALSE(MatrixUltilFunction::CheckTileInsideMatrix(3, 2, 4, 3, Vector2Int{1, 0}));
}

TEST(MatrixUltilFunction, RotTakesExactlyTheOrganicKinds)
{
    int count = 0;
    // Runs from one below the first kind to two values past the last, so an out-of-range value
    // that was accepted would push the count above 13.
    for (int32_t value = -1; value < kElementTypeCount + 2; ++value) {
        count += MatrixUltilFunction::CheckElementCanRot(static_cast<ElementType>(value)) ? 1 : 0;
    }
    EXPECT_EQ(count, 13);
    EXPECT_TRUE(MatrixUltilFunction::CheckElementCanRot(ElementType::lotusLeaf));
    EXPECT_TRUE(MatrixUltilFunction::CheckElementCanRot(ElementType::petal));
    EXPECT_TRUE(MatrixUltilFunction::CheckElementCanRot(ElementType::wood));
    for (ElementType type : {ElementType::bomb, ElementType::coal, ElementType::mushroom, ElementType::air,
             ElementType::acidGas, static_cast<ElementType>(-1)}) {
        EXPECT_FALSE(MatrixUltilFunction::CheckElementCanRot(type)) << static_cast<int32_t>(type);
    }
}
