/*
 * Checks how PixelPlanetMgr changes the block terrain: which cells a blast removes, when the
 * terrain is rebuilt, when weapons are ready again, and what a change of planet resets. The first
 * group calls the manager directly on terrain filled by hand. The second switches planets and then
 * runs frames, because the surface blobs come from a step that is delayed after the switch and
 * waits for the terrain's builds. Results are read from the terrain's cells, its refresh sequence
 * and the manager's own state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Scene/LayerMask.h"
#include "Tests/MainGame/Planet/PlanetWorld.h"

namespace {

class PixelPlanetMgrTest : public PlanetWorld {};

TEST_F(PixelPlanetMgrTest, DestroyAtPosRemovesTheCellsOfTheBall) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // `removed` counts the whole-cell offsets with x*x + y*y + z*z <= radius*radius: radius 1
    // gives the centre and its six neighbours, 7, and 2.5 admits sums up to 6, giving 81. Where
    // `pos` lies inside its cell makes no difference. A negative, NaN or infinite radius removes
    // nothing, while a finite huge one takes the whole box.
    struct Case {
        glm::vec3 pos;
        float radius;
        int removed;
    } cases[] = {
        {{0.5f, 0.5f, 0.5f}, 0, 1},     {{0.5f, 0.5f, 0.5f}, 0.5f, 1}, {{0.5f, 0.5f, 0.5f}, 1, 7},
        {{0.5f, 0.5f, 0.5f}, 2.5f, 81}, {{0.5f, 0.5f, 0.5f}, 3, 123},  {{0.5f, 0.25f, -0.7f}, 3, 123},
        {{0.5f, 0.5f, 0.5f}, 6, 925},   {{0.5f, 0.5f, 0.5f}, -1, 0},   {{0.5f, 0.5f, 0.5f}, nan, 0},
        {{0.5f, 0.5f, 0.5f}, inf, 0},   {{nan, 0, 0}, 3, 0},           {{1e30f, 0, 0}, 3, 0},
        {{6e5f, 0, 0}, 1e30f, 9261},    {{2e6f, 1e20f, 0}, 3e38f, 9261}, {{-0.5f, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        terrain->Clear();
        // The upper corner is exclusive in x and z but inclusive in y, so the box has 21 cells
        // each way, 9261 in all.
        terrain->FillBoxCorners({-10, -10, -10}, {11, 10, 11}, 3);
        const int before = SolidCount();
        mgr->DestroyAtPos(c.pos, c.radius, false);
        EXPECT_EQ(before - SolidCount(), c.removed);
    }
    // A huge radius empties the occupied box without visiting the whole range.
    const auto t0 = std::chrono::steady_clock::now();
    // The last case took a single cell, so 9260 are still there for this call.
    mgr->DestroyAtPos({0, 0, 0}, 1e30f, false);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_EQ(SolidCount(), 0);
}

TEST_F(PixelPlanetMgrTest, DestroyAtPosRefreshesOnlyWhenAsked) {
    terrain->FillSphere({0, 0, 0}, 10, 2);
    terrain->Refresh();
    // The sphere's own builds must be finished first, or they would show up in the pending count
    // below.
    terrain->WaitForBuilds();
    mgr->DestroyAtPos({9, 0.5f, 0.5f}, 2, false);
    EXPECT_EQ(terrain->pendingBuildCount(), 0);
    const uint64_t before = terrain->lastRefreshSequence();
    // The same ball was already emptied by the call above, so this refresh comes from the removal
    // still waiting to be built.
    mgr->DestroyAtPos({9, 0.5f, 0.5f}, 2, true);
    EXPECT_GT(terrain->lastRefreshSequence(), before);
    const uint64_t once = terrain->lastRefreshSequence();
    mgr->DestroyAtPos({9, 0.5f, 0.5f}, 0, true); // nothing left there: nothing to build
    EXPECT_EQ(terrain->lastRefreshSequence(), once);
}

TEST_F(PixelPlanetMgrTest, CooldownsNeedStrictlyMoreThanTheirDelay) {
    mgr->MarkSpawn(WeaponType::Meteorite, 10.f);
    EXPECT_FALSE(mgr->IsWeaponReady(WeaponType::Meteorite, 10.9f));
    // The delay is 0.9 s: a mark at 10 is still too recent at 10.9.
    EXPECT_TRUE(mgr->IsWeaponReady(WeaponType::Meteorite, 10.91f));
    EXPECT_FALSE(mgr->IsWeaponReady(WeaponType::None, 100.f));
    EXPECT_FLOAT_EQ(PixelPlanetMgr::Cooldown(WeaponType::SpaceWorm), 6.5f);
}

} // namespace

namespace {

// The game's own draws, seeded.
class PlanetSwitchTest : public PlanetWorld {
protected:
    void SetUp() override {
        PlanetWorld::SetUp();
        // Must follow the base SetUp, which provides `mgr`. Without its own draws the manager
        // falls back on the engine's random numbers, and the fixed seed makes them repeat.
        mgr->draws = nullptr;
        Engine::Random::InitState(7);
    }
    int CountIds(std::initializer_list<Engine::BlockId> ids) const {
        int n = 0;
        for (const auto& [key, chunk] : terrain->grid().chunks()) {
            for (Engine::BlockId id : chunk.cells) {
                for (Engine::BlockId want : ids) n += id == want;
            }
        }
        return n;
    }
};

TEST_F(PlanetSwitchTest, SwitchRearmsRecentresAndBuildsOnThePlanetLayer) {
    Engine::Transform* pivot = mgr->trContainCam;
    ASSERT_NE(pivot, nullptr);
    Engine::Transform* pitch = pivot->GetChild(0);
    pivot->SetLocalEulerAngles({0, 77, 0});
    pitch->SetLocalEulerAngles({-40, 0, 0});
    mgr->MarkSpawn(WeaponType::Bomb, 5.f);
    for (int i = 0; i < 3; ++i) mgr->SwitchPlanet(i % 2);
    // A mark of -100 lies far enough back for the weapons to be ready even at time 0.
    for (float mark : mgr->last_mark_spawns) EXPECT_EQ(mark, -100.f);
    EXPECT_NEAR(pivot->localEulerAngles().y, 330.f, 1e-3f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(pitch->localRotation(), glm::quat(1, 0, 0, 0))), 1.f, 1e-6f);
    // The input routine and the surface step, once each however often the planet changed.
    EXPECT_TRUE(mgr->corouUsingWeapon.IsRunning());
    EXPECT_EQ(mgr->runningCoroutineCount(), 2);
    EXPECT_EQ(terrain->chunkLayer, Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_CorePlanet));
    EXPECT_NE(terrain->chunkLayer, 6);
    // No planet has index 9: the terrain is left empty, yet the input routine keeps running.
    mgr->SwitchPlanet(9);
    EXPECT_EQ(SolidCount(), 0);
    EXPECT_TRUE(mgr->corouUsingWeapon.IsRunning());
}

TEST_F(PlanetSwitchTest, TheSurfaceStepBelongsToThePlanetThatScheduledIt) {
    mgr->SwitchPlanet(0);
    // Earth is left before its surface step falls due at 0.35 s; a leftover step would put blocks
    // 6 and 7 on Mars.
    Frames(18); // 0.2 s
    mgr->SwitchPlanet(1);
    Frames(72); // to 1 s
    EXPECT_EQ(CountIds({6, 7}), 0) << "no Earth blobs on Mars";
    EXPECT_GT(CountIds({8, 10}), 0) << "Mars has its own";
    mgr->BackToHome();
    Frames(60);
    EXPECT_EQ(SolidCount(), 0);
}

TEST_F(PlanetSwitchTest, LateBuildsHoldTheSurfaceStepUntilApplied) {
    // The sphere's colliders come 0.6 s after the switch, well after the step's 0.35 s.
    terrain->applyDelayFrames = 54;
    mgr->SwitchPlanet(0);
    // 40 frames are 0.44 s: past the step's delay but short of the 54 frames the colliders need.
    Frames(40);
    EXPECT_FALSE(mgr->isPlanetReady());
    EXPECT_EQ(CountIds({6, 7}), 0);
    Frames(80);
    EXPECT_GT(CountIds({6, 7}), 0) << "Earth still gets its blobs";
    // The blobs need builds of their own, held back another 54 frames, so the planet is ready only
    // after those.
    Frames(60);
    EXPECT_TRUE(mgr->isPlanetReady());
}

} // namespace
