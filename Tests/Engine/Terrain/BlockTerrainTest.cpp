/*
 * Drives a block terrain component from the outside and checks what it stores, draws and collides
 * with. An edit changes the cell grid at once and marks chunks dirty; Refresh then starts builds
 * for them, and the finished surfaces, chunk objects and overlap data appear only when a build is
 * applied. That happens a set number of stepped frames later, or straight away through
 * WaitForBuilds, so tests that look at meshes or overlaps must do one or the other first. The
 * fixture resets the runtime around each test and gives the terrain three looks, which block ids 0
 * to 2 index.
 */
#include <gtest/gtest.h>

#include <climits>
#include <glm/geometric.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Terrain/BlockTerrain.h"

using namespace Engine;

namespace {

// The number of solid cells and their inclusive bounds. While count is 0, lo and hi still hold the
// int extremes they start from, so look at count before reading them.
struct CellBox {
    int count = 0;
    glm::ivec3 lo{INT_MAX}, hi{INT_MIN};
};

// Visits the cells of every chunk the grid stores. Id 0 is a real block, so the test for solid is
// >= 0 and not > 0.
CellBox SolidCells(const BlockTerrain& t) {
    CellBox b;
    const int n = t.grid().size();
    for (const auto& [key, c] : t.grid().chunks())
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    if (c.cells[static_cast<size_t>(t.grid().Index({x, y, z}))] >= 0) {
                        // From chunk-local to terrain cell: with chunks of 16, key -1 and local x
                        // 15 give -16 + 15 = -1.
                        const glm::ivec3 cell = key * n + glm::ivec3(x, y, z);
                        ++b.count;
                        b.lo = glm::min(b.lo, cell);
                        b.hi = glm::max(b.hi, cell);
                    }
    return b;
}

// Counts three indices per triangle of the surface last applied, not of a build still pending. A
// chunk with no applied surface gives 0 instead of failing.
int Triangles(const BlockTerrain& t, glm::ivec3 key) {
    const ChunkMeshData* s = t.AppliedSurface(key);
    return s ? static_cast<int>(s->indices.size() / 3) : 0;
}

class BlockTerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        terrain = GameObject::Create("Terrain")->AddComponent<BlockTerrain>();
        terrain->looks = {{Color::red(), -1}, {Color::green(), -1}, {Color::blue(), -1}};
    }
    void TearDown() override { Runtime::Get().Reset(); }
    // Apply delays are counted in steps, so n matters here and the 1/60 s does not.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Get().Step(1.0 / 60);
    }
    // Belongs to its GameObject, so no test deletes it. A test that destroys that object must set
    // this to null.
    BlockTerrain* terrain = nullptr;
};

TEST_F(BlockTerrainTest, FillsCoverTheCellsTheirRulesName) {
    struct Case {
        const char* name;
        void (*fill)(BlockTerrain&);
        int count;
        // Both corners are inclusive. They are ignored when count is 0.
        glm::ivec3 lo, hi;
    };
    // FillBox takes a centre, then x, y and z sizes. An x size of 4 runs from -2 to 1 and a z size
    // of 3 from -1 to 1, but y goes from the centre's cell up through y + size, so size 0 still
    // fills one layer: 4 * 1 * 3 = 12. Spheres floor their centre too and keep the cells whose
    // whole-number offset is strictly shorter than the radius: radius 2 takes squared lengths 0 to
    // 3, which is 1 + 6 + 12 + 8 = 27 cells.
    const Case cases[] = {
        {"even x, odd z", [](BlockTerrain& t) { t.FillBox({0, 0, 0}, 4, 0, 3, 1); }, 12, {-2, 0, -1}, {1, 0, 1}},
        {"y counts both ends", [](BlockTerrain& t) { t.FillBox({0, 0, 0}, 3, 2, 1, 1); }, 9, {-1, 0, 0}, {1, 2, 0}},
        {"all sizes zero", [](BlockTerrain& t) { t.FillBox({3, 3, 3}, 0, 0, 0, 1); }, 0, {}, {}},
        {"centre is floored", [](BlockTerrain& t) { t.FillBox({0.7f, -0.2f, 0}, 1, 0, 1, 1); }, 1, {0, -1, 0}, {0, -1, 0}},
        {"corners: max x and z excluded", [](BlockTerrain& t) { t.FillBoxCorners({0, 5, 0}, {3, 5, 2}, 1); }, 6, {0, 5, 0}, {2, 5, 1}},
        {"corners given high to low", [](BlockTerrain& t) { t.FillBoxCorners({3, 6, 2}, {0, 5, 0}, 1); }, 12, {0, 5, 0}, {2, 6, 1}},
        {"corners: empty x range", [](BlockTerrain& t) { t.FillBoxCorners({0, 5, 0}, {0, 5, 2}, 1); }, 0, {}, {}},
        {"sphere r 0", [](BlockTerrain& t) { t.FillSphere({0, 0, 0}, 0, 1); }, 0, {}, {}},
        {"sphere r 1", [](BlockTerrain& t) { t.FillSphere({0.5f, 0.5f, 0.5f}, 1, 1); }, 1, {0, 0, 0}, {0, 0, 0}},
        {"sphere r 2", [](BlockTerrain& t) { t.FillSphere({0, 0, 0}, 2, 1); }, 27, {-1, -1, -1}, {1, 1, 1}},
        {"sphere r 3", [](BlockTerrain& t) { t.FillSphere({-0.5f, 0, 0}, 3, 1); }, 93, {-3, -2, -2}, {1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One terrain serves all the cases, so blocks of the case before must go first.
        terrain->Clear();
        c.fill(*terrain);
        const CellBox b = SolidCells(*terrain);
        EXPECT_EQ(b.count, c.count);
        // An empty result has no bounds to compare: SolidCells would return the int extremes and
        // not {}.
        if (c.count > 0) {
            EXPECT_EQ(b.lo, c.lo);
            EXPECT_EQ(b.hi, c.hi);
        }
    }
}

// Each fill overwrites the upper part of the one before, and all of them end at y -1 (-20 + 19, -8
// + 7, -3 + 2, -1 + 0). What remains is 21 at -20..-9, 22 at -8..-4, 4 at -3..-2 and 17 at -1.
// Laying them in another order would bury the thin layers.
TEST_F(BlockTerrainTest, TheCityGroundRecipeLaysItsLayers) {
    // The fills use ids up to 22, so looks needs 23 entries to cover them.
    terrain->looks.resize(23);
    terrain->FillBox({0, -20, 0}, 120, 19, 180, 21);
    terrain->FillBox({0, -8, 0}, 120, 7, 180, 22);
    terrain->FillBox({0, -3, 0}, 120, 2, 180, 4);
    terrain->FillBox({0, -1, 0}, 120, 0, 180, 17);
    const CellBox b = SolidCells(*terrain);
    // 120 * 180 cells in each of 20 layers; overlapping fills replace cells and add none.
    EXPECT_EQ(b.count, 432000);
    EXPECT_EQ(b.lo, glm::ivec3(-60, -20, -90));
    EXPECT_EQ(b.hi, glm::ivec3(59, -1, 89));
    EXPECT_EQ(terrain->GetBlock({0, -9, 0}), 21);
    EXPECT_EQ(terrain->GetBlock({0, -4, 0}), 22);
    EXPECT_EQ(terrain->GetBlock({0, -2, 0}), 4);
    EXPECT_EQ(terrain->GetBlock({-60, -1, 89}), 17);
}

TEST_F(BlockTerrainTest, PositionsFloorPerAxisAndNegativeCellsLieInNegativeChunks) {
    // Layer and tag are set before the first Refresh, so the chunk object is made with them.
    terrain->chunkLayer = 6;
    terrain->chunkTag = "ground";
    // Floors to cell (-1, 0, 15). Truncating toward zero would put x at 0, in another chunk.
    terrain->SetBlockAtPos({-0.5f, 0, 15.99f}, 2);
    EXPECT_EQ(terrain->GetBlock({-1, 0, 15}), 2);
    EXPECT_EQ(terrain->GetBlockAtPos({-0.01f, 0.99f, 15.0f}), std::optional<BlockId>(2));
    // x 0.01 floors to cell 0, the empty neighbour. The position lookup answers nullopt for an
    // empty cell, where GetBlock gives a negative id.
    EXPECT_EQ(terrain->GetBlockAtPos({0.01f, 0.5f, 15.5f}), std::nullopt);
    ASSERT_EQ(terrain->grid().chunks().size(), 1u);
    EXPECT_EQ(terrain->grid().chunks().begin()->first, glm::ivec3(-1, 0, 0));
    terrain->Refresh();
    terrain->WaitForBuilds();
    GameObject* chunk = terrain->ChunkObject({-1, 0, 0});
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->name(), "Chunk -1_0_0");
    EXPECT_EQ(chunk->layer(), 6);
    EXPECT_EQ(chunk->tag(), "ground");
    EXPECT_EQ(chunk->transform()->parent(), terrain->transform());
    // A chunk object sits at key * chunk size relative to the terrain: -1 * 16 = -16 in x.
    EXPECT_EQ(chunk->transform()->localPosition(), glm::vec3(-16, 0, 0));
}

TEST_F(BlockTerrainTest, EmptyingAirMakesNoChunkAndLeavesNothingToBuild) {
    terrain->SetBlock(100, 0, 0, kNoBlock);
    terrain->RemoveBlockAtPos({-40.5f, 3, 7});
    // A fill with kNoBlock erases. Over a region with no chunks it must not create any just to
    // write emptiness into them.
    terrain->FillSphere({0, 0, 0}, 20, kNoBlock);
    EXPECT_TRUE(terrain->grid().chunks().empty());
    EXPECT_TRUE(terrain->grid().dirty().empty());
    terrain->Refresh();
    EXPECT_EQ(terrain->pendingBuildCount(), 0);
    // Writing what a cell already holds changes nothing either.
    terrain->SetBlock(1, 1, 1, 0);
    // Empties the dirty set first; otherwise the mark left by the first write would hide whether
    // the second one adds any.
    terrain->Refresh();
    terrain->WaitForBuilds();
    terrain->SetBlock(1, 1, 1, 0);
    EXPECT_TRUE(terrain->grid().dirty().empty());
}

// A lone block shows 6 faces of 2 triangles, 12 in all. Two touching blocks hide the pair of faces
// between them, which leaves 10 faces and 20 triangles, whatever their ids.
TEST_F(BlockTerrainTest, OnlyFacesTowardEmptyCellsAreMeshedAcrossSeamsToo) {
    terrain->SetBlock(3, 3, 3, 0);
    terrain->Refresh();
    terrain->WaitForBuilds();
    EXPECT_EQ(Triangles(*terrain, {0, 0, 0}), 12);
    terrain->SetBlock(4, 3, 3, 1);
    terrain->Refresh();
    terrain->WaitForBuilds();
    EXPECT_EQ(Triangles(*terrain, {0, 0, 0}), 20);

    // Split by the seam between chunks 0 and 1: 10 and 10, and a removal re-meshes the other.
    terrain->Clear();
    terrain->SetBlock(15, 0, 0, 0);
    terrain->SetBlock(16, 0, 0, 0);
    terrain->Refresh();
    terrain->WaitForBuilds();
    EXPECT_EQ(Triangles(*terrain, {0, 0, 0}), 10);
    EXPECT_EQ(Triangles(*terrain, {1, 0, 0}), 10);
    // The edit lies in chunk 1, but the face it uncovers belongs to the block at x 15 in chunk 0.
    // An edit on a border therefore has to dirty the neighbour as well.
    terrain->SetBlock(16, 0, 0, kNoBlock);
    terrain->Refresh();
    terrain->WaitForBuilds();
    EXPECT_EQ(Triangles(*terrain, {0, 0, 0}), 12);
    // A chunk left without blocks keeps no object, not even an empty one.
    EXPECT_EQ(terrain->ChunkObject({1, 0, 0}), nullptr);

    // A seam in the negative direction (cells -1 and 0) works the same way.
    terrain->Clear();
    terrain->SetBlock(0, 0, -1, 0);
    terrain->SetBlock(0, 0, 0, 0);
    terrain->Refresh();
    terrain->WaitForBuilds();
    EXPECT_EQ(Triangles(*terrain, {0, 0, -1}), 10);
    EXPECT_EQ(Triangles(*terrain, {0, 0, 0}), 10);
}

// Checks the winding as well as the stored normals. The cross product of each triangle's edges
// must equal its normal, and half a block along that normal must lie in an empty cell, half a
// block against it in a solid one.
TEST_F(BlockTerrainTest, TrianglesFaceOutOfTheSolid) {
    terrain->FillSphere({0, 0, 0}, 6, 0);
    terrain->Refresh();
    terrain->WaitForBuilds();
    int checked = 0;
    for (const auto& [key, c] : terrain->grid().chunks()) {
        const ChunkMeshData* s = terrain->AppliedSurface(key);
        ASSERT_NE(s, nullptr);
        // Vertices are local to their chunk; this offset makes them terrain positions that
        // GetBlockAtPos can take.
        const glm::vec3 origin(key * terrain->grid().size());
        for (size_t i = 0; i < s->indices.size(); i += 3) {
            const glm::vec3 v0 = s->vertices[s->indices[i]] + origin, v1 = s->vertices[s->indices[i + 1]] + origin,
                            v2 = s->vertices[s->indices[i + 2]] + origin;
            const glm::vec3 n = glm::normalize(glm::cross(v1 - v0, v2 - v0));
            EXPECT_EQ(n, s->normals[s->indices[i]]);
            // The middle of a triangle lies inside one cell's face and away from its edges, so
            // half a step along the normal cannot land on a border between cells.
            const glm::vec3 mid = (v0 + v1 + v2) / 3.0f;
            EXPECT_TRUE(terrain->GetBlockAtPos(mid - 0.5f * n).has_value());
            EXPECT_FALSE(terrain->GetBlockAtPos(mid + 0.5f * n).has_value());
            ++checked;
        }
    }
    // Without this the test would pass if no triangle had been built at all.
    EXPECT_GT(checked, 0);
}

// With a delay of 2 the result shows in the second step after Refresh, not before. The object, the
// surface and the overlap data change together in that step.
TEST_F(BlockTerrainTest, BuildsApplyAFixedNumberOfFramesAfterRefresh) {
    terrain->applyDelayFrames = 2;
    terrain->SetBlock(0, 0, 0, 0);
    terrain->Refresh();
    EXPECT_EQ(terrain->ChunkObject({0, 0, 0}), nullptr);
    Frames(1);
    EXPECT_EQ(terrain->ChunkObject({0, 0, 0}), nullptr);
    Frames(1);
    GameObject* chunk = terrain->ChunkObject({0, 0, 0});
    ASSERT_NE(chunk, nullptr);
    // 6 faces * 2 triangles * 3 indices.
    EXPECT_EQ(chunk->GetComponent<MeshFilter>()->sharedMesh->indexCount(), 36);

    // A dug chunk keeps its old surface until its build is applied.
    terrain->SetBlock(1, 0, 0, 0);
    terrain->Refresh();
    Frames(1);
    EXPECT_EQ(Triangles(*terrain, {0, 0, 0}), 12);
    EXPECT_FALSE(terrain->OverlapSphereSolid({1.5f, 0.5f, 0.5f}, 0.2f)); // as of the last apply
    Frames(1);
    // Both blocks have id 0 and still give 20 triangles, so neighbouring faces of one look are not
    // merged into larger ones.
    EXPECT_EQ(Triangles(*terrain, {0, 0, 0}), 20);
    EXPECT_TRUE(terrain->OverlapSphereSolid({1.5f, 0.5f, 0.5f}, 0.2f));

    // An emptied chunk loses its object once applied.
    terrain->SetBlock(0, 0, 0, kNoBlock);
    terrain->SetBlock(1, 0, 0, kNoBlock);
    terrain->Refresh();
    Frames(1);
    EXPECT_EQ(terrain->ChunkObject({0, 0, 0}), chunk);
    Frames(1);
    EXPECT_EQ(terrain->ChunkObject({0, 0, 0}), nullptr);
    EXPECT_EQ(terrain->chunkObjectCount(), 0);
}

// Uses the default delay, which the checks need to be 2 frames: the first build comes due in frame
// 2 with one block, the second in frame 3 with both. A later Refresh must not push back or drop
// the earlier build.
TEST_F(BlockTerrainTest, TheLaterOfTwoRefreshesWins) {
    terrain->SetBlock(0, 0, 0, 0);
    terrain->Refresh();
    Frames(1);
    terrain->SetBlock(1, 0, 0, 0);
    terrain->Refresh();
    // Steady edits: a refresh every frame still shows each build as it comes due.
    Frames(1);
    EXPECT_EQ(Triangles(*terrain, {0, 0, 0}), 12);
    Frames(1);
    EXPECT_EQ(Triangles(*terrain, {0, 0, 0}), 20);
    EXPECT_EQ(terrain->pendingBuildCount(), 0);
}

TEST_F(BlockTerrainTest, ClearWithBuildsPendingLeavesNothing) {
    terrain->FillSphere({0, 0, 0}, 10, 0);
    terrain->Refresh();
    terrain->WaitForBuilds();
    ASSERT_GT(terrain->chunkObjectCount(), 0);
    // Covers x 11 to 29, so the pending builds concern a chunk that already has an object as well
    // as new ones.
    terrain->FillSphere({20, 0, 0}, 10, 1);
    terrain->Refresh();
    terrain->Clear();
    EXPECT_EQ(terrain->chunkObjectCount(), 0);
    EXPECT_EQ(terrain->transform()->childCount(), 0);
    // Three frames reach past the apply delay, so a build that had survived Clear would have put
    // its chunk back by now.
    Frames(3);
    terrain->WaitForBuilds();
    EXPECT_EQ(terrain->chunkObjectCount(), 0);
    EXPECT_EQ(terrain->transform()->childCount(), 0);
    EXPECT_TRUE(terrain->grid().chunks().empty());
}

TEST_F(BlockTerrainTest, DestroyingTheTerrainWaitsForItsBuilds) {
    // A ball 59 cells across spans many chunks, so there is plenty of work outstanding when the
    // object is destroyed.
    terrain->FillSphere({0, 0, 0}, 30, 0);
    terrain->Refresh();
    Object::DestroyImmediate(terrain->gameObject());
    // The component went with its object, so the fixture must not keep the old pointer.
    terrain = nullptr;
    Frames(3); // nothing left to touch the freed terrain (the sanitizer build would see it)
}

TEST_F(BlockTerrainTest, TheSolidOverlapSeesBlocksInsideTheShell) {
    terrain->FillSphere({0, 0, 0}, 12, 0);
    terrain->Refresh();
    terrain->WaitForBuilds();
    // This sphere touches no face of the mesh, being wholly inside the ball. It is found only
    // because the overlap asks about solid cells and not about the surface.
    EXPECT_TRUE(terrain->OverlapSphereSolid({0.5f, 0.5f, 0.5f}, 1.0f));
    EXPECT_FALSE(terrain->OverlapSphereSolid({30, 0, 0}, 5.0f));
    terrain->FillSphere({0, 0, 0}, 4, kNoBlock);
    terrain->Refresh();
    terrain->WaitForBuilds();
    EXPECT_FALSE(terrain->OverlapSphereSolid({0, 0, 0}, 1.5f));
    // Carving with radius 4 removes offsets shorter than 4, so cell (4, 0, 0) stays, and a radius
    // of 4.5 reaches it.
    EXPECT_TRUE(terrain->OverlapSphereSolid({0, 0, 0}, 4.5f));
}

TEST_F(BlockTerrainTest, TheSolidOverlapSeesChunksDeepInsideTheSolid) {
    // Small chunks in a big ball: chunk 0_0_0 (cells 0..3) and its neighbours are solid through,
    // so it shows no face and has no object.
    terrain->chunkSize = 4;
    terrain->FillSphere({0, 0, 0}, 12, 0);
    terrain->Refresh();
    terrain->WaitForBuilds();
    // The rest of the test means something only if this chunk is solid and yet has neither object
    // nor surface.
    ASSERT_EQ(terrain->ChunkObject({0, 0, 0}), nullptr);
    ASSERT_EQ(terrain->AppliedSurface({0, 0, 0}), nullptr);
    ASSERT_GE(terrain->GetBlock({2, 2, 2}), 0);
    // Kept to compare with the count after the hollow has been filled again.
    const int objects = terrain->chunkObjectCount();
    EXPECT_LT(objects, static_cast<int>(terrain->grid().chunks().size()));

    struct Case {
        const char* name;
        glm::vec3 centre;
        float radius;
        bool solid;
    };
    // Runs the named probes, then compares each cell with the grid. The ball fills offsets -11 to
    // 11, so -13 to 13 adds a margin of empty cells, and radius 0.25 about a cell's middle stays
    // within that cell. The ASSERT leaves only this lambda, which stops at the first wrong cell
    // instead of reporting thousands.
    auto check = [&](const char* stage, std::initializer_list<Case> cases) {
        for (const Case& c : cases)
            EXPECT_EQ(terrain->OverlapSphereSolid(c.centre, c.radius), c.solid) << stage << ": " << c.name;
        // Every cell answers as the grid holds it, across chunk seams and the surface.
        for (int z = -13; z <= 13; ++z)
            for (int y = -13; y <= 13; ++y)
                for (int x = -13; x <= 13; ++x) {
                    const bool solid = terrain->GetBlock({x, y, z}) >= 0;
                    ASSERT_EQ(terrain->OverlapSphereSolid(glm::vec3(x, y, z) + 0.5f, 0.25f), solid)
                        << stage << ": cell " << x << "," << y << "," << z;
                }
    };
    auto apply = [&] {
        terrain->Refresh();
        terrain->WaitForBuilds();
    };

    // Cell 11 is the last solid one on the x axis and ends at 12. From 12.5 a radius of 0.6
    // reaches back to 11.9 and hits it, while 0.4 stops at 12.1 and misses.
    check("whole ball", {
                            {"deep inside an interior chunk", {2, 2, 2}, 1.5f, true},
                            {"spanning interior chunks", {4, 4, 4}, 3.0f, true},
                            {"straddling the surface", {12.5f, 0.5f, 0.5f}, 0.6f, true},
                            {"just off the surface", {12.5f, 0.5f, 0.5f}, 0.4f, false},
                            {"outside", {20, 0.5f, 0.5f}, 2.0f, false},
                        });

    // Carving into the interior chunk: the grid changes at once, the overlap once applied.
    const int carved = terrain->RemoveBlocksWhere({1, 1, 1}, {2, 2, 2}, [](glm::ivec3) { return true; });
    // RemoveBlocksWhere includes both corners: 2 * 2 * 2 cells.
    EXPECT_EQ(carved, 8);
    EXPECT_TRUE(terrain->OverlapSphereSolid({2, 2, 2}, 0.5f)) << "as of the last apply";
    apply();
    EXPECT_NE(terrain->ChunkObject({0, 0, 0}), nullptr);
    // The hollow runs from 1 to 3 on each axis, so its walls are 1 away from the centre at 2.
    check("carved", {
                        {"in the hollow", {2, 2, 2}, 0.9f, false},
                        {"reaching the hollow's wall", {2, 2, 2}, 1.1f, true},
                    });

    // Filling it back: the chunk shows no face again and its blocks are still found.
    terrain->FillBoxCorners({1, 1, 1}, {3, 2, 3}, 1);
    apply();
    EXPECT_EQ(terrain->ChunkObject({0, 0, 0}), nullptr);
    EXPECT_EQ(terrain->chunkObjectCount(), objects);
    check("filled back", {{"in the filled hollow", {2, 2, 2}, 0.9f, true}});

    // Emptying the whole chunk leaves nothing of it.
    terrain->RemoveBlocksWhere({0, 0, 0}, {3, 3, 3}, [](glm::ivec3) { return true; });
    apply();
    EXPECT_EQ(terrain->grid().Find({0, 0, 0}), nullptr);
    // The emptied chunk spans 0 to 4, which puts the nearest blocks 2 away from its centre.
    check("chunk emptied", {
                               {"in the empty chunk", {2, 2, 2}, 1.9f, false},
                               {"reaching the next chunk", {2, 2, 2}, 2.1f, true},
                           });
}

TEST_F(BlockTerrainTest, AnIdWithoutALookIsDrawnWithTheFallbackAndWarnedOnce) {
    // Must exist before the Refresh below, so that it hears the warning.
    LogCapture log;
    terrain->SetBlock(0, 0, 0, 50);
    terrain->SetBlock(5, 0, 0, 50);
    // Covers x 9..10 and z -1..0, so the unknown id also turns up in chunk (0, 0, -1). The warning
    // must still come once in total, not once per chunk.
    terrain->FillBox({10, 0, 0}, 2, 0, 2, 50);
    terrain->SetBlock(2, 0, 0, 0);
    terrain->Refresh();
    terrain->WaitForBuilds();
    EXPECT_EQ(log.Count("block id 50 has no look"), 1);
    const ChunkMeshData* s = terrain->AppliedSurface({0, 0, 0});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->colors.front(), kFallbackLook.color.ToColor32());
    // The block of id 0 keeps its own red: the fallback applies per block, not to the whole chunk.
    EXPECT_NE(std::find(s->colors.begin(), s->colors.end(), Color::red().ToColor32()), s->colors.end());
}

TEST_F(BlockTerrainTest, TheSameEditsGiveTheSameMeshHash) {
    auto build = [&] {
        terrain->Clear();
        terrain->FillSphere({0, 0, 0}, 9, 0);
        terrain->FillSphere({0, 0, 0}, 6, 1);
        terrain->FillSphere({7.5f, 0, 0}, 3, kNoBlock);
        terrain->Refresh();
        terrain->WaitForBuilds();
        return terrain->MeshHash();
    };
    const uint64_t first = build();
    EXPECT_EQ(build(), first);
    // The radius 9 ball stops at y 8, so this adds a block on top of it and changes the mesh.
    terrain->SetBlock(0, 9, 0, 2);
    terrain->Refresh();
    terrain->WaitForBuilds();
    EXPECT_NE(terrain->MeshHash(), first);
}

} // namespace

// Makes the same edits on two equal terrains, one through the list call and one cell by cell, then
// compares the return value, the dirty sets and the stored chunks.
TEST_F(BlockTerrainTest, RemovingAListOfCellsMatchesRemovingThemOneByOne) {
    BlockTerrain* other = GameObject::Create("Other")->AddComponent<BlockTerrain>();
    other->looks = terrain->looks;
    for (BlockTerrain* t : {terrain, other}) {
        t->FillBox({0, -20, 0}, 40, 24, 40, 1);
        // Clears the marks of the fill, so the dirty sets compared below hold only what the
        // removals added.
        t->Refresh();
        t->WaitForBuilds();
    }
    // A run across chunk borders, cells already empty, cells listed twice and cells of no chunk.
    std::vector<glm::ivec3> cells;
    // The box reaches from y -20 to 4, so both runs are solid: 40 + 40 = 80 removals to count.
    for (int z = -20; z < 20; ++z) cells.push_back({3, -5, z});
    for (int x = -20; x < 20; ++x) cells.push_back({x, 4, 15});
    cells.push_back({3, -5, 0});
    cells.push_back({500, 0, 0});
    int expected = 0;
    for (const glm::ivec3& c : cells) {
        // Looks before it clears, so the cell listed twice counts once and the one at x 500 not at
        // all.
        if (other->GetBlock(c) >= 0) ++expected;
        other->SetBlock(c.x, c.y, c.z, kNoBlock);
    }
    EXPECT_EQ(terrain->RemoveBlocks(cells), expected);
    EXPECT_EQ(terrain->grid().dirty(), other->grid().dirty());
    for (const auto& [key, chunk] : other->grid().chunks()) {
        const BlockGrid::Chunk* mine = terrain->grid().Find(key);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->cells, chunk.cells);
        // The count is stored beside the cells, so a bulk removal has to bring it down as well.
        EXPECT_EQ(mine->solidCount, chunk.solidCount);
    }
}
