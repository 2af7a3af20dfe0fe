/*
 * Checks how the block ground is laid, edited by map cells and carved, on bare terrains with no
 * game scene around them. Tests start from the recipe's solid slab of 120 x 180 x 20 = 432000
 * blocks and judge a carve by what is left of it. SolidCount adds up the chunks' own counters
 * while SolidAround reads cell by cell, so the two views of a terrain can be held against each
 * other. A second terrain takes a slow reference carve, a plain carve or the other map type for
 * comparison.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <tuple>

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "MainGame/Scripts/CitySmash/CityGround.h"

using CitySmash::CityGround;

namespace {

// glm vectors have no operator<, so std::set needs this ordering by x, then y, then z.
struct Ivec3Less {
    bool operator()(const glm::ivec3& a, const glm::ivec3& b) const {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
    }
};
using CellSet = std::set<glm::ivec3, Ivec3Less>;

// Relies on each chunk's stored counter, so a carve that empties cells without updating it shows
// up as a wrong total.
int SolidCount(const Engine::BlockTerrain& t) {
    int n = 0;
    for (const auto& [key, chunk] : t.grid().chunks()) n += chunk.solidCount;
    return n;
}

// The solid cells within `r` + 2 of p.
CellSet SolidAround(const Engine::BlockTerrain& t, glm::vec3 p, float r) {
    CellSet s;
    // Carve offsets reach at most int(r) cells from the centre; the extra two cells let a removal
    // just outside the ball be noticed.
    const int n = int(r) + 2;
    const glm::ivec3 c = Engine::BlockTerrain::CellAt(p);
    for (int x = c.x - n; x <= c.x + n; ++x)
        for (int y = c.y - n; y <= c.y + n; ++y)
            for (int z = c.z - n; z <= c.z + n; ++z)
                if (t.GetBlock({x, y, z}) >= 0) s.insert({x, y, z});
    return s;
}

// The carving written offset by offset through the one-cell remove call.
void ReferenceCarve(Engine::BlockTerrain& t, glm::vec3 p, float r, float c) {
    // Written as negated comparisons so that NaN, for which every comparison is false, also
    // returns here.
    if (!(r > 0) || !(c > 0)) return;
    const int n = int(r);
    for (int dx = -n; dx <= int(std::floor(r)); ++dx)
        for (int dy = -n; dy <= int(std::floor(r)); ++dy)
            for (int dz = -n; dz <= int(std::floor(r)); ++dz) {
                // The limit depends on the height offset, which is what squashes the ball. It
                // comes from CityGround itself, so this loop cannot vouch for it; the fixed counts
                // in the squashed ball test do.
                const float limit = CityGround::CarveLimit(r, c, dy);
                // The bottom is spared by position, not by cell, and strictly: from y = -19.5 the
                // offset +1 gives -18.5, which passes and empties layer -19, while a position of
                // exactly -19 is kept.
                if (glm::length(glm::vec3(float(dx), float(dy), float(dz))) <= limit && p.y + float(dy) > -19) {
                    t.RemoveBlockAtPos(p + glm::vec3(float(dx), float(dy), float(dz)));
                }
            }
}

class CityGroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Get().Reset();
        ground = Engine::GameObject::Create("Ground")->AddComponent<Engine::BlockTerrain>();
        // The recipes use block ids up to 22, so the looks need 23 entries.
        ground->looks.resize(23);
        reference = Engine::GameObject::Create("Reference")->AddComponent<Engine::BlockTerrain>();
        reference->looks.resize(23);
    }
    void TearDown() override { Engine::Runtime::Get().Reset(); }

    Engine::BlockTerrain* ground = nullptr;
    Engine::BlockTerrain* reference = nullptr;
    // Handed to one Carve after another without being cleared, so results must not depend on what
    // an earlier call left in it.
    std::vector<glm::ivec3> scratch;
};

TEST_F(CityGroundTest, RecipeLaysTheLayersOfEachMapType) {
    CityGround::LayRecipe(*ground, MapCityType::City);
    EXPECT_EQ(SolidCount(*ground), 432000);
    // The two types differ only in the top layer, -1: 17 for the city, 22 for the farm. The last
    // rows probe opposite corners and the first cells past the edges, where -1 means empty.
    struct Case {
        glm::ivec3 cell;
        int city, farm;
    } cases[] = {
        {{0, -20, 0}, 21, 21}, {{0, -9, 0}, 21, 21}, {{0, -8, 0}, 22, 22}, {{0, -4, 0}, 22, 22},
        {{0, -3, 0}, 4, 4},    {{0, -2, 0}, 4, 4},   {{0, -1, 0}, 17, 22}, {{0, 0, 0}, -1, -1},
        {{-60, -1, -90}, 17, 22}, {{59, -1, 89}, 17, 22}, {{60, -1, 0}, -1, -1}, {{0, -1, 90}, -1, -1},
        {{0, -21, 0}, -1, -1},
    };
    // Must exist before the farm is laid, or the message logged by that call would be missed.
    Engine::LogCapture log;
    reference->FillBox({0, -1, 0}, 1, 0, 1, 1);  // a farm is laid over whatever was there
    CityGround::LayRecipe(*reference, MapCityType::Farm);
    EXPECT_TRUE(log.Contains("enterfame"));
    for (const Case& c : cases) {
        EXPECT_EQ(ground->GetBlock(c.cell), c.city) << c.cell.x << "," << c.cell.y << "," << c.cell.z;
        EXPECT_EQ(reference->GetBlock(c.cell), c.farm) << c.cell.x << "," << c.cell.y << "," << c.cell.z;
    }

    Engine::BlockTerrain* other = Engine::GameObject::Create("Other")->AddComponent<Engine::BlockTerrain>();
    // A map type outside the enum's known values lays nothing.
    CityGround::LayRecipe(*other, static_cast<MapCityType>(7));
    EXPECT_EQ(SolidCount(*other), 0);
}

TEST_F(CityGroundTest, MapCellsApplyInOrderOverTheRecipe) {
    CityGround::LayRecipe(*ground, MapCityType::City);
    GenerateMap::MapGroundData map;
    // Later entries win: cell (1, -1, 1) ends as 6, and (3, -1, 3) is emptied and then filled with
    // 8. An id of -1 removes a block, and (70, 0, 0) shows that a map may add blocks beyond the
    // slab.
    map.dataMaps = {{1, -1, 1, 5}, {1, -1, 1, 6}, {2, -1, 2, -1}, {70, 0, 0, 9}, {3, -1, 3, -1}, {3, -1, 3, 8}};
    CityGround::ApplyMap(*ground, map);
    EXPECT_EQ(ground->GetBlock({1, -1, 1}), 6);
    EXPECT_EQ(ground->GetBlock({2, -1, 2}), -1);
    EXPECT_EQ(ground->GetBlock({3, -1, 3}), 8);
    EXPECT_EQ(ground->GetBlock({70, 0, 0}), 9);
    // One block emptied at (2, -1, 2) and one added at (70, 0, 0); the other edits leave the total
    // alone.
    EXPECT_EQ(SolidCount(*ground), 432000 - 1 + 1);
}

// Radius 1 unsquashed takes the centre and its six neighbours, 7 cells. The height reach is r * c
// rounded down: 8 * 0.5 gives 4 layers each way, -14 to -6 around -10.
TEST_F(CityGroundTest, CarvingRemovesTheSquashedBallAndSparesTheBottom) {
    struct Case {
        glm::vec3 centre;
        float r, c;
        int removed;
        int yLo, yHi;  // layers of the removed cells
    } cases[] = {
        {{0, -5, 0}, 1, 1, 7, -6, -4},
        {{0, -19, 0}, 1, 1, 1, -18, -18},
        {{0, -19.5f, 0}, 1, 1, 1, -19, -19},
        {{0, -18.5f, 0}, 1, 1, 6, -19, -18},
        {{0, -10, 0}, 8, 0.5f, 789, -14, -6},
        {{0, -10, 0}, 8, 1, 2109, -18, -2},
        {{0, 0, 0}, 5, 0.7f, 119, -3, -1},
        {{0, 0, 0}, 48, 0.22f, 27594, -10, -1},
    };
    for (const Case& c : cases) {
        // Each case needs the full slab again, since the counts assume nothing was carved before.
        ground->Clear();
        CityGround::LayRecipe(*ground, MapCityType::City);
        const CellSet before = SolidAround(*ground, c.centre, c.r);
        EXPECT_EQ(CityGround::Carve(*ground, c.centre, c.r, c.c, scratch), c.removed) << c.r << " " << c.c;
        const CellSet after = SolidAround(*ground, c.centre, c.r);
        int lo = INT_MAX, hi = INT_MIN, n = 0;
        for (const glm::ivec3& cell : before) {
            if (after.count(cell)) continue;
            ++n;
            lo = std::min(lo, cell.y);
            hi = std::max(hi, cell.y);
        }
        EXPECT_EQ(n, c.removed);
        EXPECT_EQ(lo, c.yLo) << c.r << " " << c.c;
        EXPECT_EQ(hi, c.yHi) << c.r << " " << c.c;
        EXPECT_EQ(SolidCount(*ground), 432000 - c.removed);
    }
}

TEST_F(CityGroundTest, CarvingRemovesExactlyTheCellsOfTheOffsetByOffsetLoop) {
    // Fractional centres near cell borders, squashings from thin to none, radii with fractions.
    struct Case {
        // Rounding decides cells here: 12.999999f + 3 stays below 16, but + 4 rounds up to 17, so
        // the offset loop steps over cell 16. Carve has to reproduce such gaps too.
        glm::vec3 centre;
        float r, c;
    } cases[] = {
        {{0.5f, -0.5f, 0.5f}, 7, 0.6f},        {{-59.99f, -3.25f, 89.7f}, 11, 0.65f},
        {{12.999999f, -1.0000001f, -7.5f}, 8, 0.6f}, {{3.3f, -17.2f, -40.1f}, 2.5f, 1},
        {{-20.75f, 4.0f, 30.25f}, 9.9f, 0.3f}, {{55, -2, -88}, 48, 0.5f},
        {{0, -19, 0}, 0.5f, 1},                 {{1, -1, 1}, 2, 0.01f},
    };
    for (const Case& c : cases) {
        for (Engine::BlockTerrain* t : {ground, reference}) {
            t->Clear();
            CityGround::LayRecipe(*t, MapCityType::City);
        }
        CityGround::Carve(*ground, c.centre, c.r, c.c, scratch);
        ReferenceCarve(*reference, c.centre, c.r, c.c);
        EXPECT_EQ(SolidCount(*ground), SolidCount(*reference)) << c.r << " " << c.c;
        EXPECT_EQ(SolidAround(*ground, c.centre, c.r), SolidAround(*reference, c.centre, c.r)) << c.r << " " << c.c;
    }
}

TEST_F(CityGroundTest, CarvingWithNoSizeOrNoGroundRemovesNothing) {
    CityGround::LayRecipe(*ground, MapCityType::City);
    for (auto [r, c] : {std::pair{0.0f, 1.0f}, {-3.0f, 1.0f}, {5.0f, 0.0f}, {5.0f, -1.0f}, {NAN, 1.0f}, {5.0f, NAN}}) {
        EXPECT_EQ(CityGround::Carve(*ground, {0, -1, 0}, r, c, scratch), 0) << r << " " << c;
    }
    EXPECT_EQ(SolidCount(*ground), 432000);
    // A huge radius far from the ground visits only where blocks can be.
    EXPECT_EQ(CityGround::Carve(*ground, {0, 3e6f, 0}, 1e6f, 1, scratch), 0);
    // No recipe was laid on this terrain, so even a large ball finds nothing to remove.
    EXPECT_EQ(CityGround::Carve(*reference, {0, 0, 0}, 48, 1, scratch), 0);
}

TEST_F(CityGroundTest, RaggedCarvingStaysInsideTheBallAndKeepsPartOfItsRim) {
    CityGround::LayRecipe(*ground, MapCityType::City);
    CityGround::LayRecipe(*reference, MapCityType::City);
    // The fixed seed keeps the ragged rim, and so the count below, the same on every run.
    Engine::RandomSource random(5);
    const int ragged = CityGround::CarveRagged(*ground, {0, -8, 0}, 8, 1, random);
    const int full = CityGround::Carve(*reference, {0, -8, 0}, 8, 1, scratch);
    // The plain ball takes 2108 cells, 2109 less the one that falls in the empty layer 0, so the
    // ragged count must lie between 1582 and 2107.
    EXPECT_GT(ragged, full * 3 / 4);
    EXPECT_LT(ragged, full);
    // Nothing outside the plain ball goes.
    const CellSet kept = SolidAround(*ground, {0, -8, 0}, 8);
    for (const glm::ivec3& cell : SolidAround(*reference, {0, -8, 0}, 8)) EXPECT_TRUE(kept.count(cell));
}

} // namespace
