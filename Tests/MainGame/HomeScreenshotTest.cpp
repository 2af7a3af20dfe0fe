/*
 * Starts the whole game shell, draws one frame into an offscreen GL target and checks the home
 * screen by its pixels. The home popup is found through the popup prefabs, its buttons by name,
 * and their world corners serve directly as pixel positions in the frame that was read back.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Color.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

using Engine::Color32;

class HomeScreenshotTest : public ShellFixture {};

TEST_F(HomeScreenshotTest, TheFourModeButtonsAreDrawnAfterStartUp) {
    EngineTest::OffscreenGL gl(540, 1260);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    GameMgr* mgr = StartShell();
    ASSERT_NE(mgr, nullptr);
    Step();
    Engine::FrameRenderer::Render();
    // The 1 x 1 size is only a start: ReadPixels has to give the texture the size of the frame,
    // since the probes below read far beyond one pixel.
    Engine::Texture2D frame(1, 1);
    ASSERT_TRUE(gl.backend->ReadPixels(frame));

    const Engine::GameObject* home = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
    ASSERT_NE(home, nullptr);
    struct Probe {
        const char* button;
        Color32 colour;
    };
    // Listed from top to bottom, because the loop compares each button with the one before it.
    const Probe probes[] = {{"bt_sandbox", {242, 165, 65, 255}},
                            {"bt_planetdestroy", {61, 123, 245, 255}},
                            {"bt_psychicdust", {47, 191, 113, 255}},
                            {"bt_citydestroy", {229, 72, 77, 255}}};
    // High enough for the first button to pass. After that each button's top edge must lie below
    // the bottom edge of the previous one, so overlap fails as well as wrong order.
    float lastY = 1e9f;
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.button);
        Engine::Transform* t = TransformUltil::FindTransformRecursive(home->transform(), p.button);
        ASSERT_NE(t, nullptr);
        glm::vec3 corners[4];
        // Corner 0 is the bottom left and corner 2 the top right, with y growing upwards.
        t->gameObject()->GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
        const float w = corners[2].x - corners[0].x, h = corners[2].y - corners[0].y;
        ASSERT_GT(w, 100);
        EXPECT_LT(corners[2].y, lastY);  // stacked from the top down
        lastY = corners[0].y;
        // A corner of the button away from its caption and its rounding; and the screen just
        // left of the button.
        const Color32 inside = frame.GetPixel(static_cast<int>(corners[2].x - 0.05f * w), static_cast<int>(corners[0].y + 0.12f * h));
        EXPECT_NEAR(inside.r, p.colour.r, 4);
        EXPECT_NEAR(inside.g, p.colour.g, 4);
        EXPECT_NEAR(inside.b, p.colour.b, 4);
        const Color32 outside = frame.GetPixel(static_cast<int>(corners[0].x) - 8, static_cast<int>(corners[0].y + h / 2));
        EXPECT_LT(outside.r + outside.g + outside.b, 200) << "the dark home background";
        // Caption glyphs: bright pixels along the caption's line.
        int bright = 0;
        // The line lies at about 0.627 of the button's height, a little above its middle.
        const int captionY = static_cast<int>(corners[0].y + h * (0.5f + 38.0f / 300.0f));
        // Starts 30% into the button, so bright pixels further left are not counted as caption.
        for (int x = static_cast<int>(corners[0].x + 0.3f * w); x < static_cast<int>(corners[2].x); ++x) {
            const Color32 c = frame.GetPixel(x, captionY);
            bright += c.r > 240 && c.g > 240 && c.b > 240;
        }
        EXPECT_GT(bright, 10);
    }
    Engine::Runtime::Get().Reset();
}

} // namespace
