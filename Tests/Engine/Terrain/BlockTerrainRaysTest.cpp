/*
 * Checks raycasts and overlap queries against the colliders of a block terrain. Edits change the
 * blocks, Refresh starts the chunk builds, and rays see the result only after WaitForBuilds or
 * enough stepped frames have applied them. Rays are limited to the terrain's own layer, and block
 * lookups on either side of a hit confirm that it lies on the surface.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Physics3D/MeshCollider.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Render/Ray.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Terrain/BlockTerrain.h"

using namespace Engine;

namespace {

class BlockTerrainRaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runtime and physics are global, so both are cleared before the terrain is made;
        // otherwise objects of an earlier test could be hit.
        Runtime::Get().Reset();
        Physics::ResetForTesting();
        terrain = GameObject::Create("Planet")->AddComponent<BlockTerrain>();
        terrain->looks = {{Color::red(), -1}};
        // Must match the 1u << 6 mask used in Hit and in the overlap query, or they would find
        // nothing.
        terrain->chunkLayer = 6;
    }
    void TearDown() override { Runtime::Get().Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Get().Step(1.0 / 60);
    }
    static bool Hit(glm::vec3 from, glm::vec3 dir, RaycastHit& hit) {
        return Physics::Raycast(Ray(from, dir), hit, 100, 1u << 6);
    }
    BlockTerrain* terrain = nullptr;
};

TEST_F(BlockTerrainRaysTest, RaysMeetTheFrontOfTheSurfaceAndLandInTheHitBlock) {
    terrain->FillSphere({0, 0, 0}, 6, 0);
    terrain->Refresh();
    terrain->WaitForBuilds();
    RaycastHit hit;
    ASSERT_TRUE(Hit({0.5f, 0.5f, -20}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, -5.0f, 1e-3f);
    // Half a block against the normal goes from z = -5 to -4.5, inside the first solid block.
    EXPECT_TRUE(terrain->GetBlockAtPos(hit.point - 0.5f * hit.normal).has_value());
    // Block -5 lies below zero, so its chunk index on z is -1 rather than 0.
    EXPECT_EQ(hit.collider->gameObject()->name(), "Chunk 0_0_-1");
    // From every side the cell behind the hit is solid.
    const glm::vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0.3f, -0.5f, 0.8f}};
    for (const glm::vec3& d : dirs) {
        SCOPED_TRACE(d.x * 100 + d.y * 10 + d.z);
        // Starts 20 units back along the direction. The small offset keeps the axis rays inside a
        // column of blocks, not on an edge shared by neighbours.
        ASSERT_TRUE(Hit(-20.0f * glm::normalize(d) + glm::vec3(0.25f, 0.5f, 0.5f), d, hit));
        EXPECT_TRUE(terrain->GetBlockAtPos(hit.point - 0.5f * hit.normal).has_value());
        EXPECT_FALSE(terrain->GetBlockAtPos(hit.point + 0.5f * hit.normal).has_value());
    }
    // One-sided: from inside the ball a ray finds nothing.
    EXPECT_FALSE(Hit({0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit));
}

TEST_F(BlockTerrainRaysTest, CollidersChangeOnlyWhenTheirBuildIsApplied) {
    // With a delay of 2 the first frame still shows the old state and the second applies the
    // build.
    terrain->applyDelayFrames = 2;
    terrain->FillSphere({0, 0, 0}, 6, 0);
    terrain->Refresh();
    RaycastHit hit;
    EXPECT_FALSE(Hit({0.5f, 0.5f, -20}, {0, 0, 1}, hit));
    Frames(1);
    EXPECT_FALSE(Hit({0.5f, 0.5f, -20}, {0, 0, 1}, hit));
    Frames(1);
    ASSERT_TRUE(Hit({0.5f, 0.5f, -20}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, -5.0f, 1e-3f);

    // A dig keeps the old collider until its build is applied.
    terrain->FillSphere({0.5f, 0.5f, -5.5f}, 2, kNoBlock);
    terrain->Refresh();
    Frames(1);
    ASSERT_TRUE(Hit({0.5f, 0.5f, -20}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, -5.0f, 1e-3f);
    Frames(1);
    ASSERT_TRUE(Hit({0.5f, 0.5f, -20}, {0, 0, 1}, hit));
    // The dig takes one block off this column, so the face moves from -5 to -4.
    EXPECT_NEAR(hit.point.z, -4.0f, 1e-3f);

    // Clear takes every collider at once, and builds still pending never bring one back.
    terrain->FillSphere({0, 0, 0}, 5, 0);
    terrain->Refresh();
    terrain->Clear();
    EXPECT_FALSE(Hit({0.5f, 0.5f, -20}, {0, 0, 1}, hit));
    // Three frames outlast the delay of 2, so a build left over from before Clear would have shown
    // up by now.
    Frames(3);
    EXPECT_FALSE(Hit({0.5f, 0.5f, -20}, {0, 0, 1}, hit));

    // An emptied chunk loses its collider.
    terrain->SetBlock(0, 0, 0, 0);
    terrain->Refresh();
    // Applies the build at once, without stepping through the delay.
    terrain->WaitForBuilds();
    ASSERT_TRUE(Hit({0.5f, 0.5f, -20}, {0, 0, 1}, hit));
    terrain->SetBlock(0, 0, 0, kNoBlock);
    terrain->Refresh();
    Frames(2);
    EXPECT_FALSE(Hit({0.5f, 0.5f, -20}, {0, 0, 1}, hit));
}

TEST_F(BlockTerrainRaysTest, InsideTheRockOnlyTheSolidOverlapFindsTheBlocks) {
    terrain->FillSphere({0, 0, 0}, 12, 0);
    terrain->Refresh();
    terrain->WaitForBuilds();
    EXPECT_TRUE(Physics::OverlapSphere({0.5f, 0.5f, 0.5f}, 2.0f, 1u << 6).empty()); // a shell has no inside
    // The nearest faces of a ball of radius 12 are far outside this 2-unit sphere, so the answer
    // has to come from the blocks, not from the collider.
    EXPECT_TRUE(terrain->OverlapSphereSolid({0.5f, 0.5f, 0.5f}, 2.0f));
}

} // namespace
