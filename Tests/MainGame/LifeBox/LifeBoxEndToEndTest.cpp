/*
 * Plays a whole visit to the life box: water is chosen and poured with a scripted drag, part of it
 * is erased with another, and the rest goes through a confirmed clear. Each stage is judged by the
 * manager's counters, by the colours in a freshly rendered frame, or by both. Screens are found as
 * live pooled copies of their prefabs, and world points pass through the game's camera to become
 * pointer positions and pixel bounds.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Input/ScriptedInputSource.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

class LifeBoxEndToEndTest : public ShellFixture {
protected:
    // Detaches the input source first, because a failed assertion can leave the test while input
    // still points at a script on its stack.
    void TearDown() override {
        Engine::Input::SetSource(nullptr);
        ShellFixture::TearDown();
    }
    // Null when the popup has no row or its row has no prefab.
    Engine::GameObject* Live(PopupName name) {
        const auto* row = popups().uiPrefabs.Find(name);
        return row && row->uiPrefab ? SimplePool::GetLastActiveobj(row->uiPrefab) : nullptr;
    }
    void Click(PopupName screen, const char* name) {
        Engine::GameObject* go = Live(screen);
        ASSERT_NE(go, nullptr);
        Engine::Transform* t = TransformUltil::FindTransformRecursive(go->transform(), name);
        ASSERT_NE(t, nullptr) << name;
        t->gameObject()->GetComponent<Engine::Button>()->onClick();
    }
    // A finger pressed at `from`, dragged evenly to `to` over `frames` frames, then lifted.
    static void Drag(Engine::ScriptedInputSource& script, glm::vec3 from, glm::vec3 to, int frames) {
        auto add = [&](long long frame, Engine::InputEvent::Kind kind, glm::vec3 p) {
            Engine::ScriptedInputSource::Step s;
            s.frame = frame;
            s.event.kind = kind;
            s.event.pointerId = 0;
            s.event.position = {p.x, p.y};
            script.Add(s);
        };
        add(0, Engine::InputEvent::Kind::PointerDown, from);
        // With 60 frames the moves fall on frames 1 to 60, frame 30 is halfway, and the finger
        // lifts on frame 61.
        for (int i = 1; i <= frames; ++i) add(i, Engine::InputEvent::Kind::PointerMove, from + (to - from) * (float(i) / float(frames)));
        add(frames + 1, Engine::InputEvent::Kind::PointerUp, to);
    }
};

// From the home screen into the life box, water poured along the top of the box settles on the
// floor; the eraser takes some away; a confirmed clear empties the box.
TEST_F(LifeBoxEndToEndTest, WaterPouredAcrossTheBoxSettlesOnTheFloor) {
    EngineTest::OffscreenGL gl(540, 1260);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    GameMgr* game = StartShell();
    ASSERT_NE(game, nullptr);
    Click(PopupName::UIHome, "bt_psychicdust");
    for (int i = 0; i < 20; ++i) Step();
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    ASSERT_NE(mgr, nullptr);
    Click(PopupName::UIGameplayPsychic, "bt_water");
    const glm::vec2 lo = mgr->minBoundGrid, hi = mgr->maxBoundGrid;
    // The strokes and pixel bands below are measured from these corners, so an empty box would
    // make them meaningless.
    ASSERT_LT(lo.x, hi.x);
    ASSERT_LT(lo.y, hi.y);
    Engine::Camera* camera = game->mainCamera;
    auto screenOf = [&](float x, float y) { return camera->WorldToScreenPoint({x, y, 0}); };
    const float strokeY = hi.y - 0.4f;

    Engine::ScriptedInputSource pour;
    Drag(pour, screenOf(lo.x + 0.3f, strokeY), screenOf(hi.x - 0.3f, strokeY), 60);
    Engine::Input::SetSource(&pour);
    // The drag takes 62 of the 240 frames, from 0 to 61, which leaves about 3 s for the water to
    // settle.
    for (int i = 0; i < 60 * 4; ++i) Step();
    ASSERT_TRUE(pour.finished());
    const int poured = mgr->cnt_dot_element;
    EXPECT_GT(poured, 40);

    // A channel may be off by up to 11, so the red 0x2F (47) matches 36 to 58.
    auto isDrop = [](Engine::Color32 c) { return std::abs(c.r - 0x2F) < 12 && std::abs(c.g - 0x7F) < 12 && std::abs(c.b - 0xE0) < 12; };
    // Drop-blue pixels in a band just above the floor, and near the top of the box.
    auto count = [&](float y0, float y1) {
        Engine::FrameRenderer::Render();
        Engine::Texture2D shot(1, 1);
        EXPECT_TRUE(gl.backend->ReadPixels(shot));
        // The loops count nothing unless the first corner lies below and to the left of the
        // second, so y0 must be the lower height.
        const glm::vec3 a = screenOf(lo.x, y0), b = screenOf(hi.x, y1);
        int n = 0;
        for (int x = int(a.x); x < int(b.x); ++x) {
            for (int y = int(a.y); y < int(b.y); ++y) n += isDrop(shot.GetPixel(x, y)) ? 1 : 0;
        }
        // Every count writes to the same path when the variable is set.
        if (const char* out = std::getenv("LIFEBOX_SCREENSHOT")) shot.WritePNG(out);
        return n;
    };
    const int floorPixels = count(lo.y, lo.y + 0.6f);
    // Finding drops here also shows that the colour match works, which gives the zero counts below
    // their meaning.
    EXPECT_GT(floorPixels, 200);
    // This band includes the height of the stroke, 0.4 below the top, so the water must have left
    // the place where it was poured.
    EXPECT_EQ(count(hi.y - 1.0f, hi.y), 0) << "nothing stays near the top";

    Click(PopupName::UIGameplayPsychic, "bt_eraser");
    Engine::ScriptedInputSource sweep;
    // Sweeps just above the floor and stops at the middle of the box, so that some water is left
    // for the check that follows.
    Drag(sweep, screenOf(lo.x + 0.2f, lo.y + 0.1f), screenOf(0.5f * (lo.x + hi.x), lo.y + 0.1f), 30);
    Engine::Input::SetSource(&sweep);
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_LT(mgr->cnt_dot_element, poured) << "the eraser removed some";
    EXPECT_GT(mgr->cnt_dot_element, 0);

    // The sweep is detached before the buttons are used, so no scripted pointer takes part in the
    // clear.
    Engine::Input::SetSource(nullptr);
    Click(PopupName::UIGameplayPsychic, "bt_clear");
    // Gives the confirmation popup a frame to open before its button is looked up.
    Step();
    Click(PopupName::PopupConfirmClear, "bt_confirm");
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(count(lo.y, hi.y), 0);
    EXPECT_EQ(mgr->cnt_dot_element + mgr->cnt_human_element + mgr->cnt_spark_element, 0);
    for (const auto& [key, n] : mgr->dictCountElement) EXPECT_EQ(n, 0);
    // Done while the local GL context is still in scope.
    Engine::Runtime::Get().Reset();
}

} // namespace
