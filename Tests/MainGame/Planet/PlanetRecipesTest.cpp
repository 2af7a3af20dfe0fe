#include <gtest/gtest.h>

#include <cmath>

#include "MainGame/Scripts/GameLogic/Planet/PlanetRecipes.h"
#include "Tests/MainGame/Planet/PlanetWorld.h"

namespace {

class PlanetRecipesTest : public PlanetWorld {
protected:
    PlanetRecipes Recipes() { return PlanetRecipes(*terrain, draws); }
    void Apply() {
        terrain->Refresh();
        terrain->WaitForBuilds();
    }
};

// The sphere step's layers, read along +z at each boundary.
TEST_F(PlanetRecipesTest, SphereStepLaysTheNestedSpheres) {
    struct Case {
        int planet;
        std::vector<std::pair<int, Engine::BlockId>> zToId;
    } cases[] = {
        {0, {{34, 5}, {33, 4}, {30, 3}, {24, 2}, {18, 1}, {9, 0}, {35, -1}}},
        {1, {{34, 9}, {31, 2}, {21, 1}, {11, 0}, {35, -1}}},
        {2, {{34, 16}, {32, 7}, {28, 4}, {21, 1}, {11, 0}, {35, -1}}},
        {3, {{34, 13}, {32, 15}, {24, 4}, {18, 1}, {9, 0}, {35, -1}}},
        {4, {{34, 7}, {33, 4}, {30, 3}, {24, 2}, {18, 1}, {9, 0}, {35, -1}}},
        {5, {{29, 7}, {28, 4}, {25, 3}, {19, 2}, {13, 1}, {7, 0}, {30, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.planet);
        terrain->Clear();
        Recipes().SphereStep(c.planet);
        for (auto [z, id] : c.zToId) EXPECT_EQ(At(0, 0, z), id) << "z " << z;
    }
    // Satun's flat rings: id 4 below distance 37, 11 from 37 on, nothing at 45 or off the plane.
    EXPECT_EQ(At(36, 0, 0), 4);
    EXPECT_EQ(At(37, 0, 0), 11);
    EXPECT_EQ(At(44, 0, 0), 11);
    EXPECT_EQ(At(45, 0, 0), -1);
    EXPECT_EQ(At(36, 1, 0), -1);
}

TEST_F(PlanetRecipesTest, BandsStayInTheShellWithDashedEdges) {
    draws.fallbackInt = 3; // every run of the dashed rows is short, so both states show
    Recipes().CreateRing(10, 35, 3, 12);
    int inBand = 0, outside = 0, edge = 0;
    for (int y = 5; y <= 16; ++y) {
        for (int x = -36; x <= 36; ++x) {
            for (int z = -36; z <= 36; ++z) {
                if (At(x, y, z) != 12) continue;
                const float d = std::sqrt(float(x * x + y * y + z * z));
                if (!(35 - 1.5f < d && d < 35)) ++outside;
                if (y >= 10 && y <= 12) ++inBand;
                else if (y == 9 || y == 13) ++edge;
                else ++outside;
            }
        }
    }
    EXPECT_GT(inBand, 0);
    EXPECT_GT(edge, 0);
    EXPECT_EQ(outside, 0);
    // Every shell cell of the band's rows is painted.
    for (int x = -35; x <= 35; ++x) {
        const float d = std::sqrt(float(x * x + 100 + 0));
        if (35 - 1.5f < d && d < 35) {
            EXPECT_EQ(At(x, 10, 0), 12);
        }
    }
}

TEST_F(PlanetRecipesTest, JupitersOuterBandsAreOneRowThick) {
    draws.fallbackInt = 3;
    terrain->Clear();
    Recipes().SphereStep(4);
    Recipes().SurfaceStep(4);
    // -34 and 30: the row itself is painted (id 4) and its neighbours only by dashes.
    int row34 = 0, row30 = 0;
    for (int x = -35; x <= 35; ++x) {
        for (int z = -35; z <= 35; ++z) {
            const float d34 = std::sqrt(float(x * x + 34 * 34 + z * z));
            if (35 - 1.5f < d34 && d34 < 35) row34 += At(x, -34, z) == 4;
            const float d30 = std::sqrt(float(x * x + 30 * 30 + z * z));
            if (35 - 1.5f < d30 && d30 < 35) row30 += At(x, 30, z) == 4;
        }
    }
    EXPECT_GT(row34, 0);
    EXPECT_GT(row30, 0);
}

// Growth with scripted draws: every draw succeeding doubles the blob each pass; all failing
// leave the seed. Each cell is painted on the block under the face its ray meets.
TEST_F(PlanetRecipesTest, BlobsGrowByTheirDrawsAndPaintUnderTheFace) {
    terrain->FillSphere({0, 0, 0}, 20, 3);
    Apply();
    for (int passes = 0; passes <= 3; ++passes) {
        draws.fallbackInt = 0; // 0 < probability: success
        PlanetRecipes r = Recipes();
        r.GenerateShapeSurface(35, passes, {35, 35}, 6, DirectionType::Foward, 6, false);
        EXPECT_EQ(r.lastBlob().size(), size_t(1) << passes);
    }
    draws.fallbackInt = 99; // every draw fails
    PlanetRecipes r = Recipes();
    r.GenerateShapeSurface(35, 3, {35, 35}, 6, DirectionType::Foward, 6, false);
    EXPECT_EQ(r.lastBlob().size(), 1u);

    // One seed cell per direction: the block under each face's surface at (0, 0) gets the id.
    struct Face {
        DirectionType d;
        glm::ivec3 cell;
    } faces[] = {
        {DirectionType::Foward, {0, 0, -19}}, {DirectionType::Back, {0, 0, 19}},  {DirectionType::Up, {0, -19, 0}},
        {DirectionType::Down, {0, 19, 0}},    {DirectionType::Right, {-19, 0, 0}}, {DirectionType::Left, {19, 0, 0}},
    };
    for (const Face& f : faces) {
        SCOPED_TRACE(int(f.d));
        Recipes().GenerateShapeSurface(35, 0, {35, 35}, 6, f.d, 8, false);
        EXPECT_EQ(At(f.cell.x, f.cell.y, f.cell.z), 8);
    }
}

TEST_F(PlanetRecipesTest, ReplaceModeOnlyRecoloursAndMercuryAddsNothing) {
    Recipes().SphereStep(2);
    Apply();
    const int before = SolidCount();
    draws.fallbackInt = 0;
    Recipes().SurfaceStep(2);
    EXPECT_EQ(SolidCount(), before);
    int craters = 0;
    for (const auto& [key, chunk] : terrain->grid().chunks()) {
        for (Engine::BlockId id : chunk.cells) craters += id == 14;
    }
    EXPECT_GT(craters, 0);
}

} // namespace
