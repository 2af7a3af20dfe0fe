/*
 * Plays one planet game and fires two weapons at the same spot, comparing the holes they leave. A
 * ray through the screen's centre gives the block in view and its distance, while block counts
 * give the size of each hole. The second weapon fires into the first one's crater, so the steps
 * depend on their order and each count is the baseline for the next.
 */
#include <gtest/gtest.h>

#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayPixelPlanet.h"
#include "MainGame/Scripts/Weapon/AsteroidExplosionController.h"
#include "MainGame/Scripts/Weapon/BlackholeController.h"
#include "Tests/MainGame/Planet/PlanetGameFixture.h"

namespace {

// The whole game in the planet mode on Earth with the shipped weapons; a tap at the screen's
// centre fires the selected one.
class PlanetWeaponsEndToEndTest : public PlanetGameFixture {
protected:
    PlanetWeaponsEndToEndTest() : PlanetGameFixture(27) {}
    void SetUp() override {
        PlanetGameFixture::SetUp();
        EnterPlanet();
    }
    // What the view shows under the screen's centre: the id of the block hit and how far.
    std::pair<Engine::BlockId, float> Look() const {
        const Engine::Ray ray = mgr->maincam->ScreenPointToRay(glm::vec3(Centre(), 0));
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(ray, hit, 350, LayermaskMgr::maskCorePlanet())) return {Engine::kNoBlock, 0};
        // The hit point lies on the block's face, so half a unit against the normal moves it
        // inside that block and not into the empty cell in front.
        return {mgr->Terrain()->GetBlock(Engine::BlockTerrain::CellAt(hit.point - 0.5f * hit.normal)), hit.distance};
    }
};

TEST_F(PlanetWeaponsEndToEndTest, AMeteoriteShowsADeeperLayerAndABlastAndABlackHoleAWiderCrater) {
    const auto [surface, distance] = Look();
    ASSERT_NE(surface, Engine::kNoBlock);
    const int whole = Blocks();
    ui->OnClickWeapon(1);  // Meteorite
    ASSERT_EQ(mgr->weaponSelected, WeaponType::Meteorite);
    Tap();
    bool blast = false;
    // Waits up to 360 steps, 4 s, for the first lost block, looking for the blast in each step.
    for (int i = 0; i < 4 * 90 && Blocks() == whole; ++i) {
        Step(1.0 / 90);
        blast |= !Engine::GameObject::FindObjectsOfType<AsteroidExplosionController>().empty();
    }
    Frames(0.1);
    blast |= !Engine::GameObject::FindObjectsOfType<AsteroidExplosionController>().empty();
    EXPECT_TRUE(blast);
    const int afterMeteorite = Blocks();
    EXPECT_LT(afterMeteorite, whole);
    const auto [deeper, further] = Look();
    EXPECT_NE(deeper, surface) << "a deeper layer's look";
    EXPECT_GT(further, distance + 1);

    game->gameDataMgr->dataWeapons[7].isUnlockByAds = false;  // as after a rewarded ad
    ui->OnClickWeapon(7);  // Black hole
    ASSERT_EQ(mgr->weaponSelected, WeaponType::BlackHole);
    Tap();
    Frames(6.2);
    const int crater = afterMeteorite - Blocks();
    // Counted from the meteorite's result: if that removed 100 blocks, the black hole must remove
    // more than 400 others.
    EXPECT_GT(crater, 4 * (whole - afterMeteorite)) << "a wider crater";
    EXPECT_TRUE(Engine::GameObject::FindObjectsOfType<BlackholeController>().empty()) << "closed and pooled";
}

} // namespace
