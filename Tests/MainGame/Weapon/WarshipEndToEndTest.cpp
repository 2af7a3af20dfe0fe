/*
 * Runs the game from the planet button to the end of a warship's flight and judges the result by
 * the terrain alone. The solid blocks are listed before the shot, the ship's position is noted
 * each frame, and afterwards the missing blocks are compared with that track. The weapon must be
 * selected and the block list taken before the tap, because the tap launches the ship at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "Engine/Render/Texture2D.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayPixelPlanet.h"
#include "MainGame/Scripts/Weapon/Warship1Controller.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/Planet/PlanetGameFixture.h"

namespace {

// The whole game drawn offscreen: the planet button, the warship picked on the planet screen and
// a tap on Earth.
class WarshipEndToEndTest : public PlanetGameFixture {
protected:
    static constexpr int kWidth = 540, kHeight = 1260;
    static constexpr int kReach = 40;  // every block the run may dig lies in this cube

    WarshipEndToEndTest() : PlanetGameFixture(27) {}
    // Scans 80 × 80 × 80 cells, from -40 to 39 on each axis. Blocks outside that cube are not
    // seen, so a hole there would go unnoticed by the crater checks.
    static std::vector<glm::ivec3> Solid(const Engine::BlockTerrain& t) {
        std::vector<glm::ivec3> out;
        for (int x = -kReach; x < kReach; ++x)
            for (int y = -kReach; y < kReach; ++y)
                for (int z = -kReach; z < kReach; ++z)
                    if (t.GetBlock({x, y, z}) != Engine::kNoBlock) out.push_back({x, y, z});
        return out;
    }
};

TEST_F(WarshipEndToEndTest, FiredAtEarthItDigsCratersAlongItsRouteAndThenLeaves) {
    EngineTest::OffscreenGL gl(kWidth, kHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    EnterPlanet();
    ui->OnClickWeapon(3);
    ASSERT_EQ(mgr->weaponSelected, WeaponType::WarShip1);
    const std::vector<glm::ivec3> before = Solid(*mgr->Terrain());

    Pointer(Engine::InputEvent::Kind::PointerDown, Centre());
    Step(kFrame);
    Pointer(Engine::InputEvent::Kind::PointerUp, Centre());
    const auto ships = Engine::GameObject::FindObjectsOfType<Warship1Controller>();
    ASSERT_EQ(ships.size(), 1u);
    Warship1Controller* ship = ships[0];

    std::vector<glm::vec3> track;
    int digs = 0, last = Blocks();
    // The flight ends when the ship is switched off; the 8100 frames are a limit that stops a ship
    // which never leaves from hanging the test.
    for (int frame = 0; frame < 90 * 90 && ship->gameObject()->activeSelf(); ++frame) {
        track.push_back(ship->transform()->position());
        Step(kFrame);
        const int now = Blocks();
        // Counts the frames in which the block total fell, so two holes applied in one frame count
        // once.
        digs += now < last;
        last = now;
        if (frame == 12 * 90) Shot(gl, "warship");
    }
    for (int i = 0; i < 30; ++i) Step(kFrame);  // the last bullets land and their holes are applied
    EXPECT_FALSE(ship->gameObject()->activeSelf()) << "pooled at the end of its route";
    EXPECT_EQ(Engine::GameObject::Find(Warship1Controller::kGuideName), nullptr);
    EXPECT_GT(digs, 3) << "volley after volley while it flies by";

    std::vector<glm::ivec3> removed;
    for (const glm::ivec3& c : before) {
        if (mgr->Terrain()->GetBlock(c) == Engine::kNoBlock) removed.push_back(c);
    }
    ASSERT_FALSE(removed.empty());
    float spread = 0;
    for (const glm::ivec3& c : removed) {
        // Block coordinates name a corner, so half a unit on each axis gives the block's centre.
        const glm::vec3 p = glm::vec3(c) + 0.5f;
        float nearest = 1e9f;
        for (const glm::vec3& q : track) nearest = std::min(nearest, glm::length(p - q));
        EXPECT_LT(nearest, Warship1Controller::kAttackRange + 5) << "a crater away from its route";
        // Measured from the first removed block, which is a lower bound for the full extent of the
        // damage. Over 20 units therefore proves separate craters.
        spread = std::max(spread, glm::length(p - (glm::vec3(removed[0]) + 0.5f)));
    }
    EXPECT_GT(spread, 20) << "craters along its legs, not one hole";
    // Done while `gl` still exists: the local context is destroyed on return, before the fixture
    // is torn down.
    Engine::Runtime::Get().Reset();
}

} // namespace
