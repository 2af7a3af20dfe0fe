/*
 * Plays the planet mode through its interface: a weapon is chosen by a click, a tap fires it, and
 * the ship it creates is found in the scene and followed frame by frame. The laser test renders a
 * picture and looks for the beam's colour between its projected ends, then tracks where new holes
 * appear. The mothership test counts the frames in which blocks vanish. Both compare the block
 * count with the one taken before the tap, so that count has to be read first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayPixelPlanet.h"
#include "MainGame/Scripts/Weapon/LaserShip1Controller.h"
#include "MainGame/Scripts/Weapon/MotherShipController.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/Planet/PlanetGameFixture.h"

namespace {

// The whole game in the planet mode on Earth with the shipped gunships; a tap at the screen's
// centre fires the selected one.
class GunshipsEndToEndTest : public PlanetGameFixture {
protected:
    GunshipsEndToEndTest() : PlanetGameFixture(28) {}
};

// The beam's pink against Earth's sea and land and the dark sky.
bool IsBeam(Engine::Color32 c) { return c.r > 200 && c.g < 110 && c.b > 60 && c.b < 170; }

TEST_F(GunshipsEndToEndTest, TheLaserShipsBeamRunsFromTheShipToThePlanetAndHolesFollowItsTrack) {
    EngineTest::OffscreenGL gl(540, 1260);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    EnterPlanet();
    ui->OnClickWeapon(14);  // Laser Ship
    ASSERT_EQ(mgr->weaponSelected, WeaponType::LaserShip1);
    const int whole = Blocks();
    Tap();
    auto* ship = Engine::GameObject::FindObjectOfType<LaserShip1Controller>();
    ASSERT_NE(ship, nullptr);
    Frames(5);
    int waited = 0;
    for (; waited < 2 * 90 && !ship->trLaser->gameObject()->activeSelf(); ++waited) Step(kFrame);
    ASSERT_TRUE(ship->trLaser->gameObject()->activeSelf()) << "firing by about 6 s";
    Step(kFrame);  // one frame into the burst: the beam has its length
    auto frame = Shot(gl, "laser");
    const glm::vec3 from = ship->trLaser->position();
    // The beam's z scale is its length in units, so its far end is the origin plus the forward
    // direction times that scale.
    const glm::vec3 to = from + ship->trLaser->forward() * ship->trLaser->localScale().z;
    ASSERT_LT(glm::length(to), 40) << "the beam ends on the planet";
    Engine::Camera* cam = mgr->maincam;
    const glm::vec3 a = cam->WorldToScreenPoint(from), b = cam->WorldToScreenPoint(to);
    // If the beam pointed along the view, its ends would fall on nearly the same pixel and the
    // samples below would all test one spot.
    ASSERT_GT(glm::length(glm::vec2(b - a)), 30) << "the beam crosses the view, not along it";
    int pink = 0, samples = 0;
    // Samples run from 10 to 90 percent of the line and leave out the ends, where the ship or the
    // impact may cover the beam. That gives 17 points, of which 15 must be pink. Each point
    // searches 5 by 5 pixels to allow for rounding.
    for (int k = 2; k <= 18; ++k) {
        const glm::vec3 p = a + (b - a) * (float(k) / 20);
        bool found = false;
        for (int dx = -2; dx <= 2 && !found; ++dx)
            for (int dy = -2; dy <= 2 && !found; ++dy) found = IsBeam(frame->GetPixel(int(p.x) + dx, int(p.y) + dy));
        pink += found;
        ++samples;
    }
    EXPECT_GE(pink, samples - 2) << "the beam's colour along the line from ship to planet";

    // Three more seconds: a line of holes under the moving beam.
    std::vector<glm::vec3> digs;
    int blocks = Blocks();
    for (int i = 0; i < 3 * 90; ++i) {
        Step(kFrame);
        const int now = Blocks();
        // A drop in the block count marks a new hole, and the beam's end in that same frame is
        // stored as its place.
        if (now < blocks) digs.push_back(ship->trLaser->position() + ship->trLaser->forward() * ship->trLaser->localScale().z);
        blocks = now;
    }
    EXPECT_LT(Blocks(), whole);
    ASSERT_GE(digs.size(), 6u);
    // Where the beam ended at each new hole: on the planet, moving on with the orbit.
    for (const glm::vec3& p : digs) EXPECT_LT(glm::length(p), 40);
    EXPECT_GT(glm::length(digs.back() - digs.front()), 3) << "the holes follow the beam's track";
    // The drawing context is a local of this test and is destroyed when the body ends, before the
    // fixture's TearDown. Resetting here ends the runtime while the context still exists.
    Engine::Runtime::Get().Reset();
}

TEST_F(GunshipsEndToEndTest, TheMothershipLeavesABurstOfSmallCratersDuringItsPass) {
    EnterPlanet();
    // The flag must be cleared before the click, so that the click selects the weapon.
    game->gameDataMgr->dataWeapons[15].isUnlockByAds = false;  // as after a rewarded ad
    ui->OnClickWeapon(15);  // Mothership
    ASSERT_EQ(mgr->weaponSelected, WeaponType::Mothership);
    const int whole = Blocks();
    Tap();
    auto* ship = Engine::GameObject::FindObjectOfType<MotherShipController>();
    ASSERT_NE(ship, nullptr);
    int craters = 0, blocks = Blocks();
    double first = 0, last = 0;
    for (int i = 1; i <= 8 * 90; ++i) {
        Step(kFrame);
        const int now = Blocks();
        // Craters are counted by frame, so several digs in one frame count once. The first time is
        // stored only when the count was still 0, the last time on every hit.
        if (now < blocks) {
            if (craters++ == 0) first = i * kFrame;
            last = i * kFrame;
        }
        blocks = now;
    }
    EXPECT_GE(craters, 8) << "a burst of craters";
    EXPECT_GT(first, 1) << "none before the firing pass";
    EXPECT_LT(last, 7.5) << "none long after it";
    EXPECT_LT(Blocks(), whole);
    // The limit scales with the count: 8 craters may remove fewer than 800 blocks together.
    EXPECT_LT(whole - Blocks(), craters * 100) << "small ones";
    EXPECT_FALSE(ship->gameObject()->activeSelf()) << "gone after its pass";
}

} // namespace
