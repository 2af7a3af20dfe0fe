/*
 * Plays the planet mode from the home screen and judges it by the pixels of frames drawn
 * offscreen. Input events are queued, taken up by the next step and passed to the UI by a hook the
 * fixture installs; Shot then draws the scene and reads it back. The test's shots depend on their
 * order, since the one after the drag is compared with the one before it. Without an offscreen GL
 * context there is nothing to check.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayPixelPlanet.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

class PlanetEndToEndTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Without this hook the queued pointer events would not be handed to the UI. The key is
        // kept because the runtime outlives the fixture, and TearDown has to take the hook off
        // again.
        uiHook_ = Engine::Runtime::Get().onInputRead.Add([] { Engine::EventSystem::Process(); });
    }
    void TearDown() override {
        Engine::Runtime::Get().onInputRead.Remove(uiHook_);
        ShellFixture::TearDown();
    }
    static void Run(double seconds) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.1 s is 9 frames.
        for (int i = 0; i < int(seconds * 90 + 0.5); ++i) Step(1.0 / 90);
    }
    // Only queues the event; a Step has to follow for it to take effect.
    static void Pointer(Engine::InputEvent::Kind kind, glm::vec2 at) {
        Engine::InputEvent e;
        e.kind = kind;
        e.position = at;
        Engine::Input::QueueEvent(e);
    }
    std::unique_ptr<Engine::Texture2D> Shot(EngineTest::OffscreenGL& gl, const char* name) {
        Engine::FrameRenderer::Render();
        // The 1 by 1 size is just a start: ReadPixels gives the texture the size of the frame.
        auto shot = std::make_unique<Engine::Texture2D>(1, 1);
        EXPECT_TRUE(gl.backend->ReadPixels(*shot));
        if (const char* dir = std::getenv("PLANET_SCREENSHOTS")) shot->WritePNG(std::string(dir) + "/" + name + ".png");
        return shot;
    }
    Engine::HandlerKey uiHook_{};
};

// Earth's sea and land looks against the dark sky; Satun's ring looks.
bool IsEarth(Engine::Color32 c) { return c.b > c.r + 60 || (c.g > c.r + 40 && c.g > c.b); }
bool IsSky(Engine::Color32 c) { return c.r < 40 && c.g < 45 && c.b < 70; }
bool IsRing(Engine::Color32 c) { return c.r > 90 && c.r > c.b + 30 && c.g > c.b + 15; }

// The player's road: the planet button on the home screen, a second of play, a drag that turns
// the planet, and Satun picked from the panel.
TEST_F(PlanetEndToEndTest, EarthShowsTurnsUnderADragAndSatunHasItsRings) {
    EngineTest::OffscreenGL gl(540, 1260);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    GameMgr* game = StartShell();
    ASSERT_NE(game, nullptr);
    const auto* home = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
    ASSERT_NE(home, nullptr);
    // Calls the button's handler directly, so this part doesn't depend on where the button is
    // drawn.
    TransformUltil::FindTransformRecursive(home->transform(), "bt_planetdestroy")->gameObject()->GetComponent<Engine::Button>()->onClick();
    Run(1);
    UIGameplayPixelPlanet* ui = game->uiMgr->uiGameplayPixelPlanet;
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->go_loading->activeSelf());

    const int w = 540, h = 1260;
    auto earth = Shot(gl, "earth");
    const Engine::Color32 centre = earth->GetPixel(w / 2, h / 2);
    EXPECT_TRUE(IsEarth(centre)) << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
    // Three quarters of the way up and 8 pixels from either side, the view is clear of the disc.
    for (glm::ivec2 corner : {glm::ivec2(8, h * 3 / 4), glm::ivec2(w - 8, h * 3 / 4)}) {
        const Engine::Color32 c = earth->GetPixel(corner.x, corner.y);
        EXPECT_TRUE(IsSky(c)) << corner.x << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }

    Pointer(Engine::InputEvent::Kind::PointerDown, {w / 2.f, h / 2.f});
    // A step after each event gives the drag its own frames: press, then five moves of 40 pixels,
    // 200 in all.
    Step(1.0 / 90);
    for (int i = 1; i <= 5; ++i) {
        Pointer(Engine::InputEvent::Kind::PointerMove, {w / 2.f + 40.f * float(i), h / 2.f});
        Step(1.0 / 90);
    }
    Pointer(Engine::InputEvent::Kind::PointerUp, {w / 2.f + 200, h / 2.f});
    Run(0.1);
    auto turned = Shot(gl, "turned");
    int changed = 0;
    for (int y = h / 2 - 150; y < h / 2 + 150; y += 3)
        for (int x = w / 2 - 150; x < w / 2 + 150; x += 3) {
            const Engine::Color32 a = earth->GetPixel(x, y), b = turned->GetPixel(x, y);
            // The sum over three channels must pass 30, so slight shading changes don't count. The
            // grid has 100 by 100 samples, and over 1 in 100 has to differ.
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30 ? 1 : 0;
        }
    EXPECT_GT(changed, 100) << "the disc turned under the drag";

    // With a rewarded ad ready, picking a locked planet can still go through.
    ads.ready["rewardVideoAll"] = true; // Satun may be locked
    ui->OnClickChangePlanet();
    ui->OnClickPlanet(5);
    Run(1);
    EXPECT_EQ(PixelPlanetMgr::instance->currentPlanet(), 5);
    auto satun = Shot(gl, "satun");
    int ring = 0;
    // Looks only at ten columns within 36 pixels of the sides, away from the disc, whose own
    // colours could pass for the ring.
    for (int y = h / 2 - 200; y < h / 2 + 200; ++y)
        for (int x : {4, 12, 20, 28, 36, w - 36, w - 28, w - 20, w - 12, w - 4}) ring += IsRing(satun->GetPixel(x, y)) ? 1 : 0;
    EXPECT_GT(ring, 4) << "ring looks between the disc and the screen's sides";
    // Clears the world while `gl` is still alive: the context ends with this function, and
    // TearDown runs after that.
    Engine::Runtime::Get().Reset();
}

} // namespace
