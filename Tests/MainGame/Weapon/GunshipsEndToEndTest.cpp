#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Engine/Core/Random.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayPixelPlanet.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/LaserShip1Controller.h"
#include "MainGame/Scripts/Weapon/MotherShipController.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

constexpr double kFrame = 1.0 / 90;

// The whole game in the planet mode on Earth with the shipped gunships; a tap at the screen's
// centre fires the selected one.
class GunshipsEndToEndTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Engine::RegisterPhysics3D();  // as the game's start does
        uiHook_ = Engine::Runtime::Get().onInputRead.Add([] { Engine::EventSystem::Process(); });
        Engine::Random::InitState(28);
    }
    void TearDown() override {
        Engine::Runtime::Get().onInputRead.Remove(uiHook_);
        ShellFixture::TearDown();
    }
    void EnterEarth() {
        game = StartShell();
        ASSERT_NE(game, nullptr);
        const auto* home = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
        ASSERT_NE(home, nullptr);
        TransformUltil::FindTransformRecursive(home->transform(), "bt_planetdestroy")->gameObject()->GetComponent<Engine::Button>()->onClick();
        Step();
        mgr = PixelPlanetMgr::instance;
        ASSERT_NE(mgr, nullptr);
        ui = game->uiMgr->uiGameplayPixelPlanet;
        ASSERT_NE(ui, nullptr);
        for (int i = 0; i < 300 && !mgr->isPlanetReady(); ++i) Step();
        ASSERT_TRUE(mgr->isPlanetReady());
        Step(kFrame);
    }
    static glm::vec2 Centre() { return {Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.5f}; }
    static void Pointer(Engine::InputEvent::Kind kind, glm::vec2 at) {
        Engine::InputEvent e;
        e.kind = kind;
        e.position = at;
        Engine::Input::QueueEvent(e);
    }
    static void Tap() {
        Pointer(Engine::InputEvent::Kind::PointerDown, Centre());
        Step(kFrame);
        Pointer(Engine::InputEvent::Kind::PointerUp, Centre());
        Step(kFrame);
    }
    static void Frames(double seconds) {
        for (int i = 0; i < int(seconds * 90 + 0.5); ++i) Step(kFrame);
    }
    int Blocks() const {
        int n = 0;
        for (const auto& [key, chunk] : mgr->Terrain()->grid().chunks()) n += chunk.solidCount;
        return n;
    }
    std::unique_ptr<Engine::Texture2D> Shot(EngineTest::OffscreenGL& gl, const char* name) {
        Engine::FrameRenderer::Render();
        auto shot = std::make_unique<Engine::Texture2D>(1, 1);
        EXPECT_TRUE(gl.backend->ReadPixels(*shot));
        if (const char* dir = std::getenv("PLANET_SCREENSHOTS")) shot->WritePNG(std::string(dir) + "/" + name + ".png");
        return shot;
    }

    GameMgr* game = nullptr;
    PixelPlanetMgr* mgr = nullptr;
    UIGameplayPixelPlanet* ui = nullptr;
    Engine::HandlerKey uiHook_{};
};

// The beam's pink against Earth's sea and land and the dark sky.
bool IsBeam(Engine::Color32 c) { return c.r > 200 && c.g < 110 && c.b > 60 && c.b < 170; }

TEST_F(GunshipsEndToEndTest, TheLaserShipsBeamRunsFromTheShipToThePlanetAndHolesFollowItsTrack) {
    EngineTest::OffscreenGL gl(540, 1260);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    EnterEarth();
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
    const glm::vec3 to = from + ship->trLaser->forward() * ship->trLaser->localScale().z;
    ASSERT_LT(glm::length(to), 40) << "the beam ends on the planet";
    Engine::Camera* cam = mgr->maincam;
    const glm::vec3 a = cam->WorldToScreenPoint(from), b = cam->WorldToScreenPoint(to);
    ASSERT_GT(glm::length(glm::vec2(b - a)), 30) << "the beam crosses the view, not along it";
    int pink = 0, samples = 0;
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
        if (now < blocks) digs.push_back(ship->trLaser->position() + ship->trLaser->forward() * ship->trLaser->localScale().z);
        blocks = now;
    }
    EXPECT_LT(Blocks(), whole);
    ASSERT_GE(digs.size(), 6u);
    // Where the beam ended at each new hole: on the planet, moving on with the orbit.
    for (const glm::vec3& p : digs) EXPECT_LT(glm::length(p), 40);
    EXPECT_GT(glm::length(digs.back() - digs.front()), 3) << "the holes follow the beam's track";
    Engine::Runtime::Get().Reset();
}

TEST_F(GunshipsEndToEndTest, TheMothershipLeavesABurstOfSmallCratersDuringItsPass) {
    EnterEarth();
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
    EXPECT_LT(whole - Blocks(), craters * 100) << "small ones";
    EXPECT_FALSE(ship->gameObject()->activeSelf()) << "gone after its pass";
}

} // namespace
