/*
 * Drives the planet mode of the running game from the outside and checks its rig, weapons, screen
 * and rewards. Set-up starts the shell, fills the weapon templates, presses the home screen's
 * planet button and waits until the first planet is built. The tests then queue pointer events or
 * call the screen's click methods, and each step of the runtime lets the game and UI read them.
 * Start calls are counted per weapon, so a test can tell a shot from a drag. The start-call table
 * and input hook are global, so tear-down must undo both.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/UISystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetSpawnTable.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Manager/SceneMgr.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayPixelPlanet.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

using W = WeaponType;

// The game on "Home" in the planet mode, with plain stand-in templates for the weapons so that
// every weapon spawns, and a count of the start calls per weapon.
class PlanetModeTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // As the presentation does after reading input: the UI sees the pointers too.
        uiHook_ = Engine::Runtime::Get().onInputRead.Add([] { Engine::EventSystem::Process(); });
        // Seeded before the shell starts, so random draws made during start-up repeat from run to
        // run as well.
        Engine::Random::InitState(11);
        game = StartShell();
        ASSERT_NE(game, nullptr);
        // One shared template serves every weapon entry that has none of its own. The search from
        // position 0 is a prefix test, so prefabs outside "Weapons/" keep their own state.
        rock = Engine::GameObject::CreateTemplate("StandIn");
        for (auto& [name, info] : game->prefabMgr->dictPrefabs) {
            if (!info._prefab && info.resoucePath.rfind("Weapons/", 0) == 0) info._prefab = rock;
        }
        // Weapon numbers run from 1 to 18, and the screen's button index is one less: button 1
        // selects weapon 2.
        for (int w = 1; w < 19; ++w) {
            PlanetSpawnTable::SetStartCall(static_cast<W>(w), [this, w](Engine::GameObject&, const PlanetWeaponSpawn&, const PlanetShot&) {
                ++starts[size_t(w)];
            });
        }
        // The button's handler is called directly, so entering the mode does not depend on where
        // the button lies on the screen.
        const auto* home = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
        ASSERT_NE(home, nullptr);
        TransformUltil::FindTransformRecursive(home->transform(), "bt_planetdestroy")->gameObject()->GetComponent<Engine::Button>()->onClick();
        Step();
        mgr = PixelPlanetMgr::instance;
        ASSERT_NE(mgr, nullptr);
        ui = game->uiMgr->uiGameplayPixelPlanet;
        ASSERT_NE(ui, nullptr);
        WaitReady();
    }
    // The start calls capture this fixture, so they are cleared while it still exists; a later
    // test would otherwise call into a dead object.
    void TearDown() override {
        for (int i = 0; i < 19; ++i) PlanetSpawnTable::SetStartCall(static_cast<W>(i), {});
        Engine::Runtime::Get().onInputRead.Remove(uiHook_);
        ShellFixture::TearDown();
    }
    // Waits for both the loading panel to close and the planet to be ready, giving up after 300
    // steps. A failed assertion here leaves only this helper, not the test that called it.
    void WaitReady() {
        for (int i = 0; i < 300 && (ui->go_loading->activeSelf() || !mgr->isPlanetReady()); ++i) Step();
        ASSERT_FALSE(ui->go_loading->activeSelf());
        ASSERT_TRUE(mgr->isPlanetReady());
    }
    static glm::vec2 Centre() { return {Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.5f}; }
    // Above the planet and below the header: the ray meets nothing.
    static glm::vec2 Sky() { return {Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.8f}; }
    // Only queues the event; nothing reacts until the next step. Events queued before the same
    // step are read together.
    static void Pointer(Engine::InputEvent::Kind kind, glm::vec2 at, int id = 0) {
        Engine::InputEvent e;
        e.kind = kind;
        e.pointerId = id;
        e.position = at;
        Engine::Input::QueueEvent(e);
    }
    // Press at `at`, move by `by` over a few frames, release.
    void Drag(glm::vec2 at, glm::vec2 by) {
        // A drag takes six steps: one for the press, four for the moves and one for the release.
        // With `by` = (100, 0) the moves land 25, 50, 75 and 100 pixels from the start.
        Pointer(Engine::InputEvent::Kind::PointerDown, at);
        Step();
        for (int i = 1; i <= 4; ++i) {
            Pointer(Engine::InputEvent::Kind::PointerMove, at + by * (float(i) / 4));
            Step();
        }
        Pointer(Engine::InputEvent::Kind::PointerUp, at + by);
        Step();
    }
    // Still takes six steps, with four moves that go nowhere.
    void Tap(glm::vec2 at) { Drag(at, {0, 0}); }
    // The rig splits its rotation: this node carries the yaw and its first child the pitch, so
    // each can be checked alone.
    Engine::Transform* Pivot() const { return mgr->trContainCam; }
    Engine::Transform* Pitch() const { return mgr->trContainCam->GetChild(0); }
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between them, so the limit lets through about half a
    // degree.
    static bool Same(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }
    void RunFor(double seconds) {
        // The small margin keeps rounding in the summed clock from adding one more step.
        const double end = Engine::Time::time() + seconds;
        while (Engine::Time::time() < end - 1e-9) Step();
    }

    GameMgr* game = nullptr;
    PixelPlanetMgr* mgr = nullptr;
    UIGameplayPixelPlanet* ui = nullptr;
    std::shared_ptr<Engine::GameObject> rock;
    // Indexed by weapon number, so slot 0 stays unused.
    int starts[19] = {};
    Engine::HandlerKey uiHook_{};
};

TEST_F(PlanetModeTest, EnteringShowsEarthOnThePlanetLayerWithTheRigAtRest) {
    EXPECT_EQ(mgr->currentPlanet(), 0);
    EXPECT_FALSE(game->mainCamera->orthographic);
    EXPECT_EQ(game->mainCamera->transform()->localPosition(), glm::vec3(0, -10, -150));
    EXPECT_TRUE(Same(Pivot()->localRotation(), Engine::Transform::FromEuler({0, -30, 0})));
    EXPECT_EQ(mgr->trPointSpawnWeapon, game->mainCamera->transform()->GetChild(0));
    // Id 0 is a solid block; an empty cell reads -1.
    EXPECT_EQ(mgr->Terrain()->GetBlock({0, 0, 0}), 0);
    EXPECT_EQ(mgr->weaponSelected, W::None);
}

// A ready weapon fires without turning the rig; inside its cooldown the press drags; a planet
// switch re-arms every weapon.
TEST_F(PlanetModeTest, ATapFiresAReadyWeaponAndDragsOtherwise) {
    ui->OnClickWeapon(1); // Meteorite, cooldown 0.9 s
    ASSERT_EQ(mgr->weaponSelected, W::Meteorite);
    const glm::quat yaw0 = Pivot()->localRotation();
    const float t0 = float(Engine::Time::time());
    Drag(Centre(), {200, 0});
    EXPECT_EQ(starts[2], 1);
    // The press is read in the drag's first step, so the shot is marked one frame after `t0`.
    EXPECT_NEAR(mgr->LastMarkSpawn(W::Meteorite), t0 + 1.f / 60, 0.02f);
    // Five frames after the shot about 0.08 s of the 0.9 s have passed, which leaves the overlay
    // roughly 0.9 full.
    EXPECT_GT(ui->weaponButtons[1].img_overlay->fillAmount(), 0.8f);
    EXPECT_TRUE(Same(Pivot()->localRotation(), yaw0)) << "a shot never drags";

    // The first drag already used six frames, so this brings the clock to 0.5 s after `t0`, well
    // inside the cooldown. The second drag ends near 0.6 s, and the next wait passes 0.9 s.
    RunFor(0.5 - 6.0 / 60);
    Drag(Centre(), {200, 0});
    EXPECT_EQ(starts[2], 1);
    EXPECT_FALSE(Same(Pivot()->localRotation(), yaw0)) << "cooling down: the press drags";
    RunFor(0.5);
    Tap(Centre());
    EXPECT_EQ(starts[2], 2);

    mgr->SwitchPlanet(1);
    WaitReady();
    // The leading 0 lets the weapon number index the array. The check below asks for more starts,
    // not exactly one more, because one shot may start several objects.
    const int before[] = {0, starts[1], starts[2], starts[3], starts[4]};
    for (int w : {1, 2, 3, 4}) {
        ui->OnClickWeapon(w - 1);
        Tap(Centre());
        EXPECT_GT(starts[size_t(w)], before[w]) << w;
    }
}

TEST_F(PlanetModeTest, PressesOverControlsOrWithTwoFingersDoNothing) {
    ui->OnClickWeapon(0);
    const glm::quat yaw0 = Pivot()->localRotation();
    // The open planet panel lies over the planet: a press on its edge meets the planet behind it.
    ui->OnClickChangePlanet();
    Step();
    const glm::vec2 onPanel = Centre() + glm::vec2(0, 180);
    // Guards the test itself: if the layout moved and no control lay here, the drag below would
    // prove nothing about controls.
    ASSERT_NE(Engine::UISystem::Raycast(onPanel), nullptr);
    Drag(onPanel, {300, 0});
    EXPECT_EQ(starts[1], 0);
    EXPECT_TRUE(Same(Pivot()->localRotation(), yaw0));
    ui->HidePanelChangePlanet();

    // Two fingers down together: not a single touch.
    Pointer(Engine::InputEvent::Kind::PointerDown, Centre(), 0);
    // Both presses are queued before one step, so no frame sees a single finger that could fire or
    // turn the rig.
    Pointer(Engine::InputEvent::Kind::PointerDown, Centre() + glm::vec2(50, 0), 1);
    Step();
    Pointer(Engine::InputEvent::Kind::PointerMove, Centre() + glm::vec2(300, 0), 0);
    Step();
    // Both fingers also lift in the same step, so neither is left alone as a single touch.
    Pointer(Engine::InputEvent::Kind::PointerUp, Centre(), 0);
    Pointer(Engine::InputEvent::Kind::PointerUp, Centre(), 1);
    Step();
    EXPECT_EQ(starts[1], 0);
    EXPECT_TRUE(Same(Pivot()->localRotation(), yaw0));
}

TEST_F(PlanetModeTest, DraggingTurnsYawFreelyAndClampsPitch) {
    const glm::vec2 sky = Sky(); // a miss drags too
    Drag(sky, {100, 0});
    // The rig turns 0.05 degrees per pixel: 100 pixels add 5 to the resting yaw of -30.
    EXPECT_TRUE(Same(Pivot()->localRotation(), Engine::Transform::FromEuler({0, -25, 0})));
    // Each upward drag of 900 pixels is worth -45 degrees. The third would reach -135 but is held
    // at -90.
    const float pitches[] = {-45, -90, -90};
    for (float want : pitches) {
        Drag(Centre() + glm::vec2(0, -450), {0, 900});
        EXPECT_TRUE(Same(Pitch()->localRotation(), Engine::Transform::FromEuler({want, 0, 0}))) << want;
    }
    const float yawBefore = Pivot()->localEulerAngles().y;
    // 8000 pixels make 400 degrees, more than a full turn, so a limit on the yaw would show.
    Drag(sky, {8000, 0});
    EXPECT_TRUE(Same(Pivot()->localRotation(), Engine::Transform::FromEuler({0, yawBefore + 400, 0})));
    // A tap moves by zero, so the pitch must stay as set, at both limits and on either side of
    // zero.
    for (float p : {-90.f, -30.f, 0.f, 45.f, 90.f}) {
        Pitch()->SetLocalEulerAngles({p, 0, 0});
        const glm::quat before = Pitch()->localRotation();
        Tap(sky);
        EXPECT_TRUE(Same(Pitch()->localRotation(), before)) << p;
    }
}

TEST_F(PlanetModeTest, SwitchResetsOnceAndLeavingGivesTheCameraBack) {
    int resets = 0;
    auto key = game->gameEvents->onResetPlanet.Add([&] { ++resets; });
    mgr->MarkSpawn(W::Bomb, 3);
    // Turns both nodes away from rest, so the checks after the switch see a real reset.
    Drag(Sky(), {300, 300});
    mgr->SwitchPlanet(2);
    EXPECT_EQ(resets, 1);
    // -100 is the mark of a weapon that has not fired: so far in the past that no cooldown is
    // running.
    EXPECT_EQ(mgr->LastMarkSpawn(W::Bomb), -100.f);
    EXPECT_TRUE(Same(Pivot()->localRotation(), Engine::Transform::FromEuler({0, -30, 0})));
    EXPECT_TRUE(Same(Pitch()->localRotation(), glm::quat(1, 0, 0, 0)));
    mgr->BackToHome();
    EXPECT_EQ(resets, 2);
    EXPECT_TRUE(game->mainCamera->orthographic);
    EXPECT_EQ(game->mainCamera->transform()->localPosition(), glm::vec3(0, 0, -10));
    EXPECT_EQ(mgr->Terrain()->grid().chunks().size(), 0u);
    EXPECT_FALSE(mgr->corouUsingWeapon.IsRunning());
    // The handler holds a reference to the local `resets`, so it must go before the test returns.
    // The checks above do not stop the test on failure, so this line is reached.
    game->gameEvents->onResetPlanet.Remove(key);
}

TEST_F(PlanetModeTest, TheScreenBuildsItsBarsAndKeepsOneSelection) {
    // The bar takes 210 for every two weapons: 18 / 2 * 210 = 1890.
    EXPECT_FLOAT_EQ(ui->trContainWeapon->sizeDelta().x, 1890);
    EXPECT_FLOAT_EQ(ui->rectContentPlanet->sizeDelta().x, 1250);
    ASSERT_EQ(ui->weaponButtons.size(), 18u);
    ASSERT_EQ(ui->planetButtons.size(), 6u);

    ui->OnClickWeapon(3);
    // A second click on the same button must keep the weapon selected, not toggle it off.
    ui->OnClickWeapon(3);
    EXPECT_EQ(mgr->weaponSelected, W::WarShip1);
    EXPECT_TRUE(ui->weaponButtons[3].active->activeSelf());
    EXPECT_EQ(ui->weaponButtons[3].txt_name->color().g, 1.f);
    EXPECT_EQ(ui->weaponButtons[3].txt_name->color().r, 0.f);

    // A locked weapon needs a reward first.
    auto& rows = game->gameDataMgr->dataWeapons;
    // No reward video is ready yet, so the click leaves the earlier weapon selected.
    rows[5].isUnlockByAds = true;
    ui->OnClickWeapon(5);
    EXPECT_EQ(mgr->weaponSelected, W::WarShip1);
    // With a video ready and rewards not held back, the one click unlocks the weapon and selects
    // it.
    ads.ready["rewardVideoAll"] = true;
    ui->OnClickWeapon(5);
    EXPECT_EQ(mgr->weaponSelected, W::MeteoriteShower);
    EXPECT_FALSE(rows[5].isUnlockByAds);
    EXPECT_FALSE(ui->weaponButtons[5].go_ads->activeSelf());
    EXPECT_FALSE(ui->weaponButtons[3].active->activeSelf());

    // The cooldown overlay drains linearly and a new shot restarts it.
    ui->StartCountdownOverlayWeapon(int(W::MeteoriteShower));
    EXPECT_FLOAT_EQ(ui->weaponButtons[5].img_overlay->fillAmount(), 1);
    RunFor(0.75);
    // Half is left after 0.75 s, so the full cooldown is 1.5 s; the 1.6 s wait below runs past its
    // end and must stop at 0.
    EXPECT_NEAR(ui->weaponButtons[5].img_overlay->fillAmount(), 0.5f, 0.03f);
    ui->StartCountdownOverlayWeapon(int(W::MeteoriteShower));
    EXPECT_FLOAT_EQ(ui->weaponButtons[5].img_overlay->fillAmount(), 1);
    RunFor(1.6);
    EXPECT_FLOAT_EQ(ui->weaponButtons[5].img_overlay->fillAmount(), 0);

    // The current planet only closes the panel; reset keeps the weapon; a pick clears it.
    ui->OnClickChangePlanet();
    EXPECT_TRUE(ui->trScrollviewPlanet->activeSelf());
    ui->OnClickPlanet(0);
    EXPECT_FALSE(ui->trScrollviewPlanet->activeSelf());
    EXPECT_EQ(mgr->weaponSelected, W::MeteoriteShower);
    ui->OnClickReset();
    // The loading panel is already up when the click returns, before any step.
    EXPECT_TRUE(ui->go_loading->activeSelf());
    EXPECT_EQ(mgr->weaponSelected, W::MeteoriteShower);
    WaitReady();
    ui->OnClickPlanet(1);
    EXPECT_EQ(mgr->currentPlanet(), 1);
    EXPECT_EQ(mgr->weaponSelected, W::None);
    int marked = 0;
    // Adds one for each lit button, so a mark left on the old planet would give 2.
    for (auto& b : ui->planetButtons) marked += b.active->activeSelf();
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(ui->planetButtons[1].active->activeSelf());
}

// Fewer rows than buttons hide the surplus; fewer icons than rows leave pictures empty; a
// weapon whose template does not load spawns nothing and stays ready.
TEST_F(PlanetModeTest, ShortTablesAndMissingTemplatesAreHandled) {
    game->gameDataMgr->dataWeapons.resize(16);
    game->spriteMgr->spriteWeapons.resize(10);
    // Rebuilds the bars from the shortened tables; set-up had built them from the full ones.
    ui->GetAllComponents();
    ASSERT_EQ(ui->weaponButtons.size(), 16u);
    EXPECT_FLOAT_EQ(ui->trContainWeapon->sizeDelta().x, 8 * 210);
    Engine::Transform* bar = ui->trContainWeapon->transform();
    // The surplus buttons stay as children and are only switched off, so `GetChild(16)` and
    // `GetChild(17)` are valid.
    ASSERT_EQ(bar->childCount(), 18);
    EXPECT_FALSE(bar->GetChild(16)->gameObject()->activeSelf());
    EXPECT_FALSE(bar->GetChild(17)->gameObject()->activeSelf());
    // Ten icons cover indices 0 to 9, so 9 is the last row with a picture and 12 has none.
    EXPECT_NE(ui->weaponButtons[9].img_icon->sprite, nullptr);
    EXPECT_EQ(ui->weaponButtons[12].img_icon->sprite, nullptr);

    auto& entry = game->prefabMgr->dictPrefabs.at(PrefabName::BlackHole);
    entry._prefab.reset();
    entry.resoucePath = "Weapons/NoSuchTemplate";
    ui->OnClickWeapon(int(W::BlackHole) - 1);
    const glm::quat yaw0 = Pivot()->localRotation();
    Tap(Centre());
    EXPECT_EQ(starts[size_t(W::BlackHole)], 0);
    // A shot that spawned nothing leaves no mark, so no cooldown starts, yet the tap does not turn
    // the rig either.
    EXPECT_EQ(mgr->LastMarkSpawn(W::BlackHole), -100.f);
    EXPECT_FLOAT_EQ(ui->weaponButtons[7].img_overlay->fillAmount(), 0);
    EXPECT_TRUE(Same(Pivot()->localRotation(), yaw0));
}

// A reward that arrives after the player has left opens the lock and changes nothing else.
TEST_F(PlanetModeTest, ALateRewardOnlyOpensTheLock) {
    auto& planets = game->gameDataMgr->dataPlanets;
    planets[3].isUnlockByAds = true;
    ads.ready["rewardVideoAll"] = true;
    // Holds the reward back, so the click on planet 3 is still waiting for it when the player
    // leaves.
    ads.holdRewards = true;
    ui->OnClickPlanet(3);
    mgr->BackToHome();
    game->sceneMgr->BackToHome();
    Step();
    ads.DeliverHeldRewards();
    EXPECT_FALSE(planets[3].isUnlockByAds);
    // -1 means no planet is current: the late reward must not switch to planet 3 or build its
    // blocks.
    EXPECT_EQ(mgr->currentPlanet(), -1);
    EXPECT_EQ(mgr->Terrain()->grid().chunks().size(), 0u);
}

} // namespace
