#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Input/Input.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayPixelPlanet.h"
#include "MainGame/Scripts/Weapon/Warship1Controller.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

// The whole game drawn offscreen: the planet button, the warship picked on the planet screen and
// a tap on Earth.
class WarshipEndToEndTest : public ShellFixture {
protected:
    static constexpr int kWidth = 540, kHeight = 1260;
    static constexpr int kReach = 40;  // every block the run may dig lies in this cube

    void SetUp() override {
        ShellFixture::SetUp();
        Engine::RegisterPhysics3D();
        uiHook_ = Engine::Runtime::Get().onInputRead.Add([] { Engine::EventSystem::Process(); });
        Engine::Random::InitState(27);
    }
    void TearDown() override {
        Engine::Runtime::Get().onInputRead.Remove(uiHook_);
        ShellFixture::TearDown();
    }
    static void Frame() { Step(1.0 / 90); }
    static void Pointer(Engine::InputEvent::Kind kind, glm::vec2 at) {
        Engine::InputEvent e;
        e.kind = kind;
        e.position = at;
        Engine::Input::QueueEvent(e);
    }
    static std::vector<glm::ivec3> Solid(const Engine::BlockTerrain& t) {
        std::vector<glm::ivec3> out;
        for (int x = -kReach; x < kReach; ++x)
            for (int y = -kReach; y < kReach; ++y)
                for (int z = -kReach; z < kReach; ++z)
                    if (t.GetBlock({x, y, z}) != Engine::kNoBlock) out.push_back({x, y, z});
        return out;
    }
    int Blocks() const {
        int n = 0;
        for (const auto& [key, chunk] : PixelPlanetMgr::instance->Terrain()->grid().chunks()) n += chunk.solidCount;
        return n;
    }
    void Shot(EngineTest::OffscreenGL& gl, const char* name) {
        Engine::FrameRenderer::Render();
        Engine::Texture2D shot(1, 1);
        EXPECT_TRUE(gl.backend->ReadPixels(shot));
        if (const char* dir = std::getenv("PLANET_SCREENSHOTS")) shot.WritePNG(std::string(dir) + "/" + name + ".png");
    }
    Engine::HandlerKey uiHook_{};
};

TEST_F(WarshipEndToEndTest, FiredAtEarthItDigsCratersAlongItsRouteAndThenLeaves) {
    EngineTest::OffscreenGL gl(kWidth, kHeight);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    GameMgr* game = StartShell();
    ASSERT_NE(game, nullptr);
    ClickHomeButton("bt_planetdestroy");
    PixelPlanetMgr* mgr = PixelPlanetMgr::instance;
    ASSERT_NE(mgr, nullptr);
    for (int i = 0; i < 300 && !mgr->isPlanetReady(); ++i) Frame();
    ASSERT_TRUE(mgr->isPlanetReady());
    game->uiMgr->uiGameplayPixelPlanet->OnClickWeapon(3);
    ASSERT_EQ(mgr->weaponSelected, WeaponType::WarShip1);
    const std::vector<glm::ivec3> before = Solid(*mgr->Terrain());

    const glm::vec2 centre(kWidth / 2.f, kHeight / 2.f);
    Pointer(Engine::InputEvent::Kind::PointerDown, centre);
    Frame();
    Pointer(Engine::InputEvent::Kind::PointerUp, centre);
    const auto ships = Engine::GameObject::FindObjectsOfType<Warship1Controller>();
    ASSERT_EQ(ships.size(), 1u);
    Warship1Controller* ship = ships[0];

    std::vector<glm::vec3> track;
    int digs = 0, last = Blocks();
    for (int frame = 0; frame < 90 * 90 && ship->gameObject()->activeSelf(); ++frame) {
        track.push_back(ship->transform()->position());
        Frame();
        const int now = Blocks();
        digs += now < last;
        last = now;
        if (frame == 12 * 90) Shot(gl, "warship");
    }
    for (int i = 0; i < 30; ++i) Frame();  // the last bullets land and their holes are applied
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
        const glm::vec3 p = glm::vec3(c) + 0.5f;
        float nearest = 1e9f;
        for (const glm::vec3& q : track) nearest = std::min(nearest, glm::length(p - q));
        EXPECT_LT(nearest, Warship1Controller::kAttackRange + 5) << "a crater away from its route";
        spread = std::max(spread, glm::length(p - (glm::vec3(removed[0]) + 0.5f)));
    }
    EXPECT_GT(spread, 20) << "craters along its legs, not one hole";
    Engine::Runtime::Get().Reset();
}

} // namespace
