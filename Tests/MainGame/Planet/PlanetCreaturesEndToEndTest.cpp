#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>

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
#include "MainGame/Scripts/Weapon/SpaceOctopusController.h"
#include "MainGame/Scripts/Weapon/SpaceWormController.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/Planet/PlanetGameFixture.h"

namespace {

// The game drawn offscreen in the planet mode on Earth: the player picks a creature from the
// weapon panel and taps the planet at the screen's centre.
class PlanetCreaturesEndToEndTest : public PlanetGameFixture {
protected:
    PlanetCreaturesEndToEndTest() : PlanetGameFixture(27) {}
    // The planet under the screen's centre (no hit: the origin).
    glm::vec3 UnderCentre() const {
        const Engine::Ray ray = mgr->maincam->ScreenPointToRay(glm::vec3(Centre(), 0));
        Engine::RaycastHit hit;
        return Engine::Physics::Raycast(ray, hit, 350, LayermaskMgr::maskCorePlanet()) ? hit.point : glm::vec3(0);
    }
    // Picks a weapon from the panel (open, as after a rewarded ad) and taps the centre.
    void FireAtCentre(int button, WeaponType weapon) {
        game->gameDataMgr->dataWeapons[size_t(button)].isUnlockByAds = false;
        ui->OnClickWeapon(button);
        ASSERT_EQ(mgr->weaponSelected, weapon);
        Pointer(Engine::InputEvent::Kind::PointerDown, Centre());
        Step(kFrame);
        Pointer(Engine::InputEvent::Kind::PointerUp, Centre());
    }
    int SolidWithin(const glm::vec3& centre, int radius) const {
        int n = 0;
        for (int x = -radius; x <= radius; ++x)
            for (int y = -radius; y <= radius; ++y)
                for (int z = -radius; z <= radius; ++z) {
                    if (x * x + y * y + z * z > radius * radius) continue;
                    n += mgr->Terrain()->GetBlock(Engine::BlockTerrain::CellAt(centre + glm::vec3(x, y, z))) >= 0;
                }
        return n;
    }
    bool Solid(const glm::vec3& p) const { return mgr->Terrain()->GetBlock(Engine::BlockTerrain::CellAt(p)) >= 0; }
};

// The octopus's purple against Earth's sea, land and the dark sky.
bool IsOctopus(Engine::Color32 c) { return c.r > 60 && c.b > c.g + 40 && c.r > c.g + 25; }

TEST_F(PlanetCreaturesEndToEndTest, AnOctopusHoversOverTheTapAndStrikesHolesAndAWormDigsThroughThePlanet) {
    EngineTest::OffscreenGL gl(540, 1260);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    EnterPlanet();
    const int w = 540, h = 1260;

    // Octopus: at 7.5 s it hovers 53 units out over the tap, belly to the planet.
    const glm::vec3 tap = UnderCentre();
    ASSERT_GT(glm::length(tap), 30);
    const glm::vec3 u = glm::normalize(tap);
    const glm::vec3 face = 35.0f * u;
    const int before = SolidWithin(face, 20);
    FireAtCentre(8, WeaponType::Octopus);
    const auto octopi = Engine::GameObject::FindObjectsOfType<SpaceOctopusController>();
    ASSERT_EQ(octopi.size(), 1u);
    SpaceOctopusController* octopus = octopi.front();
    Frames(SpaceOctopusController::kApproach);
    EXPECT_LT(glm::length(octopus->transform()->position() - 53.0f * u), 0.05f);
    EXPECT_GT(glm::dot(-octopus->transform()->up(), -u), 0.95f);
    auto hover = Shot(gl, "octopus_hover");
    int purple = 0;
    for (int y = h / 2 - 200; y < h / 2 + 200; y += 4)
        for (int x = w / 2 - 200; x < w / 2 + 200; x += 4) purple += IsOctopus(hover->GetPixel(x, y)) ? 1 : 0;
    EXPECT_GT(purple, 100) << "the octopus in front of the planet";

    // By 20 s its strikes have opened holes under its legs.
    Frames(20 - SpaceOctopusController::kApproach);
    EXPECT_TRUE(octopus->gameObject()->activeSelf());
    const int after = SolidWithin(face, 20);
    EXPECT_LT(after, before - 50) << "holes under its legs";
    Shot(gl, "octopus_holes");
    // At most 6 cycles of 4.5 s after 8.5 s, then 8 s out.
    for (int i = 0; i < 90 * 25 && octopus->gameObject()->activeSelf(); ++i) Step(kFrame);
    EXPECT_FALSE(octopus->gameObject()->activeSelf()) << "gone after its retreat";

    // Space worm: in where it dives, through the core, out again.
    FireAtCentre(6, WeaponType::SpaceWorm);
    const auto worms = Engine::GameObject::FindObjectsOfType<SpaceWormController>();
    ASSERT_EQ(worms.size(), 1u);
    SpaceWormController* worm = worms.front();
    const glm::vec3 dive = glm::normalize(worm->transform()->position());
    // Where it crossed the planet's face on its way in and out.
    std::vector<glm::vec3> inward, outward;
    glm::vec3 last = worm->transform()->position();
    for (int i = 0; i < 90 * 60 && worm->gameObject()->activeSelf(); ++i) {
        Step(kFrame);
        const glm::vec3 p = worm->transform()->position();
        if (glm::length(last) < 34 && glm::length(p) >= 34) outward.push_back(p);
        if (glm::length(last) >= 34 && glm::length(p) < 34) inward.push_back(p);
        last = p;
        if (i == 90 * 5) Shot(gl, "worm_inside");
    }
    EXPECT_FALSE(worm->gameObject()->activeSelf()) << "pooled at the end of its path";
    ASSERT_FALSE(inward.empty());
    EXPECT_GT(glm::dot(glm::normalize(inward.front()), dive), 0.95f) << "it dives in under where it came from";
    EXPECT_FALSE(Solid(33.5f * glm::normalize(inward.front()))) << "a hole where it entered";
    ASSERT_FALSE(outward.empty());
    bool farSide = false;
    for (const glm::vec3& p : outward) {
        const glm::vec3 hole = 33.5f * glm::normalize(p);
        EXPECT_FALSE(Solid(hole)) << "open where it came out";
        farSide |= glm::dot(glm::normalize(p), dive) < 0;
    }
    EXPECT_TRUE(farSide) << "it came out on the far side too";
    Engine::Runtime::Get().Reset();
}

} // namespace
