#include <gtest/gtest.h>

#include "Engine/Core/Random.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayPixelPlanet.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/AsteroidExplosionController.h"
#include "MainGame/Scripts/Weapon/BlackholeController.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

// The whole game in the planet mode on Earth with the shipped weapons; a tap at the screen's
// centre fires the selected one.
class PlanetWeaponsEndToEndTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Engine::RegisterPhysics3D();  // as the game's start does
        uiHook_ = Engine::Runtime::Get().onInputRead.Add([] { Engine::EventSystem::Process(); });
        Engine::Random::InitState(27);
        game = StartShell();
        ASSERT_NE(game, nullptr);
        const auto* home = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
        ASSERT_NE(home, nullptr);
        TransformUltil::FindTransformRecursive(home->transform(), "bt_planetdestroy")
            ->gameObject()->GetComponent<Engine::Button>()->onClick();
        Step();
        mgr = PixelPlanetMgr::instance;
        ASSERT_NE(mgr, nullptr);
        ui = game->uiMgr->uiGameplayPixelPlanet;
        ASSERT_NE(ui, nullptr);
        for (int i = 0; i < 300 && !mgr->isPlanetReady(); ++i) Step();
        ASSERT_TRUE(mgr->isPlanetReady());
        Step(1.0 / 90);
    }
    void TearDown() override {
        Engine::Runtime::Get().onInputRead.Remove(uiHook_);
        ShellFixture::TearDown();
    }
    static glm::vec2 Centre() { return {Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.5f}; }
    static void Pointer(Engine::InputEvent::Kind kind, glm::vec2 at) {
        Engine::InputEvent e;
        e.kind = kind;
        e.position = at;
        Engine::Input::QueueEvent(e);
    }
    void Tap() {
        Pointer(Engine::InputEvent::Kind::PointerDown, Centre());
        Step();
        Pointer(Engine::InputEvent::Kind::PointerUp, Centre());
        Step();
    }
    static void Frames(double seconds) {
        for (int i = 0; i < int(seconds * 90); ++i) Step(1.0 / 90);
    }
    // What the view shows under the screen's centre: the id of the block hit and how far.
    std::pair<Engine::BlockId, float> Look() const {
        const Engine::Ray ray = mgr->maincam->ScreenPointToRay(glm::vec3(Centre(), 0));
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(ray, hit, 350, LayermaskMgr::maskCorePlanet())) return {Engine::kNoBlock, 0};
        return {mgr->Terrain()->GetBlock(Engine::BlockTerrain::CellAt(hit.point - 0.5f * hit.normal)), hit.distance};
    }
    int Blocks() const {
        int n = 0;
        for (const auto& [key, chunk] : mgr->Terrain()->grid().chunks()) n += chunk.solidCount;
        return n;
    }

    GameMgr* game = nullptr;
    PixelPlanetMgr* mgr = nullptr;
    UIGameplayPixelPlanet* ui = nullptr;
    Engine::HandlerKey uiHook_{};
};

TEST_F(PlanetWeaponsEndToEndTest, AMeteoriteShowsADeeperLayerAndABlastAndABlackHoleAWiderCrater) {
    const auto [surface, distance] = Look();
    ASSERT_NE(surface, Engine::kNoBlock);
    const int whole = Blocks();
    ui->OnClickWeapon(1);  // Meteorite
    ASSERT_EQ(mgr->weaponSelected, WeaponType::Meteorite);
    Tap();
    bool blast = false;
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
    EXPECT_GT(crater, 4 * (whole - afterMeteorite)) << "a wider crater";
    EXPECT_TRUE(Engine::GameObject::FindObjectsOfType<BlackholeController>().empty()) << "closed and pooled";
}

} // namespace
