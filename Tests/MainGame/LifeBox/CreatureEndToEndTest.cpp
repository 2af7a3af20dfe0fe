/*
 * Drives the shell from the home screen into the life box with button callbacks and scripted taps,
 * then checks the live elements and the rendered pixels. A tap picks a kind on the gameplay
 * screen, turns a world point into a screen point and plays one press and release there; the
 * spawned element is then looked up by kind among the active objects. The order matters: the GL
 * context and UI drawing are set up before the shell starts, and the manager is read after the
 * home button has been clicked and some frames have run.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Core/Random.h"
#include "Engine/Input/ScriptedInputSource.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/DotElement/BaseDotElement.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

using D = DotElementType;

class CreatureEndToEndTest : public ShellFixture {
protected:
    void TearDown() override {
        Engine::Input::SetSource(nullptr);
        ShellFixture::TearDown();
    }
    // Calls the button's callback directly, so no pointer event or hit test is involved. The
    // screen is looked up again on each call as the live pooled copy of its prefab.
    void Click(const char* name) {
        const auto* row = popups().uiPrefabs.Find(PopupName::UIGameplayPsychic);
        Engine::GameObject* screen = row && row->uiPrefab ? SimplePool::GetLastActiveobj(row->uiPrefab) : nullptr;
        ASSERT_NE(screen, nullptr);
        Engine::Transform* t = TransformUltil::FindTransformRecursive(screen->transform(), name);
        ASSERT_NE(t, nullptr) << name;
        t->gameObject()->GetComponent<Engine::Button>()->onClick();
    }
    // Picks a kind on the screen and taps the box once at a world point.
    void Tap(const char* button, glm::vec2 at) {
        Click(button);
        Engine::ScriptedInputSource tap;
        const glm::vec3 s = GameMgr::instance->mainCamera->WorldToScreenPoint({at, 0});
        // The press falls on frame 0 and the release on frame 1, so the three steps below play
        // both and leave one more frame.
        for (auto [frame, kind] : {std::pair{0LL, Engine::InputEvent::Kind::PointerDown}, {1LL, Engine::InputEvent::Kind::PointerUp}}) {
            Engine::ScriptedInputSource::Step step;
            step.frame = frame;
            step.event.kind = kind;
            step.event.pointerId = 0;
            step.event.position = {s.x, s.y};
            tap.Add(step);
        }
        // Input is given the address of a local, so it must be detached again before this function
        // returns.
        Engine::Input::SetSource(&tap);
        for (int i = 0; i < 3; ++i) Step();
        Engine::Input::SetSource(nullptr);
    }
    // Returns the first active match, or null if there is none. Inactive objects are skipped,
    // because a despawned element stays in its pool.
    static Engine::GameObject* LiveOf(D kind) {
        for (BaseDotElement* e : Engine::GameObject::FindObjectsOfType<BaseDotElement>()) {
            if (e->elementType == kind && e->gameObject()->activeInHierarchy()) return e->gameObject();
        }
        return nullptr;
    }
};

// Into the life box from home: a dog finds pet food across the floor and eats it; a man and a
// woman dropped side by side make a family.
TEST_F(CreatureEndToEndTest, AFamilyIsBornAndADogFindsItsFood) {
    EngineTest::OffscreenGL gl(540, 1260);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    ASSERT_NE(StartShell(), nullptr);
    // Seeded after the shell has started, so the draws from here on begin from a fixed state
    // whatever the start-up drew.
    Engine::Random::InitState(20);
    const auto* home = popups().uiPrefabs.Find(PopupName::UIHome);
    Engine::GameObject* homeScreen = SimplePool::GetLastActiveobj(home->uiPrefab);
    TransformUltil::FindTransformRecursive(homeScreen->transform(), "bt_psychicdust")->gameObject()->GetComponent<Engine::Button>()->onClick();
    for (int i = 0; i < 20; ++i) Step();
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    ASSERT_NE(mgr, nullptr);
    const glm::vec2 lo = mgr->minBoundGrid, hi = mgr->maxBoundGrid;
    const float x0 = 0.5f * (lo.x + hi.x);

    // A dog and pet food at the two sides of the floor.
    Tap("bt_dog", {lo.x + 0.15f, lo.y + 0.2f});
    Tap("bt_petFood", {hi.x - 0.1f, lo.y + 0.2f});
    Engine::GameObject* food = LiveOf(D::PetFood);
    Engine::GameObject* dog = LiveOf(D::Dog);
    ASSERT_TRUE(food && dog) << "box " << lo.x << ", " << lo.y << " to " << hi.x << ", " << hi.y;
    // Stops as soon as the food goes inactive, or after 600 frames, which is 10 s at 60 frames a
    // second.
    for (int i = 0; i < 60 * 10 && food->activeSelf(); ++i) Step();
    // Read once the wait is over, so the dog is compared with the place where the food ended up
    // and not with the point that was tapped.
    const float foodX = food->transform()->position().x;
    EXPECT_FALSE(food->activeSelf()) << "the dog ate the food within 10 s";
    EXPECT_NEAR(dog->transform()->position().x, foodX, 0.3f) << "where the food lay";

    // A man and a woman dropped side by side.
    Tap("bt_male", {x0, hi.y - 1.0f});
    Tap("bt_female", {x0 + 0.1f, hi.y - 1.0f});
    for (int i = 0; i < 60 * 5; ++i) Step();
    // One child and two old humans: the parents turn old and stay in the count.
    EXPECT_EQ(mgr->cnt_human_element, 3);
    EXPECT_NE(LiveOf(D::Children), nullptr);
    EXPECT_NE(LiveOf(D::OldHuman), nullptr);

    Engine::FrameRenderer::Render();
    // The starting size is a placeholder; the loops below use the size the texture has after
    // ReadPixels.
    Engine::Texture2D shot(1, 1);
    ASSERT_TRUE(gl.backend->ReadPixels(shot));
    if (const char* out = std::getenv("LIFEBOX_SCREENSHOT")) shot.WritePNG(out);
    // Each channel may be off by up to 9, so a red of 0xF2 (242) matches 233 to 251.
    auto near = [](Engine::Color32 c, int r, int g, int b) {
        return std::abs(c.r - r) < 10 && std::abs(c.g - g) < 10 && std::abs(c.b - b) < 10;
    };
    int child = 0, old = 0;
    for (int x = 0; x < shot.width(); ++x) {
        for (int y = 0; y < shot.height(); ++y) {
            const Engine::Color32 c = shot.GetPixel(x, y);
            child += near(c, 0xF2, 0xC3, 0x8C) ? 1 : 0;
            old += near(c, 0x9A, 0x9A, 0x9A) ? 1 : 0;
        }
    }
    EXPECT_GT(child, 10) << "the child is drawn";
    EXPECT_GT(old, 10) << "the old humans are drawn";
    // Done while the local GL context is still in scope.
    Engine::Runtime::Get().Reset();
}

} // namespace
