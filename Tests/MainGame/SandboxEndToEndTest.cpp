/*
 * Plays one sandbox session from the home screen to a settled pile of sand and checks it twice, on
 * the board and in the rendered pixels. Buttons are triggered directly, while the stroke goes
 * through a scripted pointer, so it passes through the camera mapping and input handling like a
 * finger's. One function converts cells to screen points for both the stroke and the pixel probes.
 * The steps depend on their order: GL context, shell, sandbox, element, stroke, settling, then
 * rendering.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Engine/Input/ScriptedInputSource.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UISystem.h"
#include "MainGame/Scripts/GameLogic/GridMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplay.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

using ET = ElementType;

class SandboxEndToEndTest : public ShellFixture {
protected:
    void TearDown() override
    {
        // The script is a local of the test body and is already destroyed here, also when an
        // ASSERT left the body early. The input system must drop its pointer before the base class
        // tears the shell down.
        Engine::Input::SetSource(nullptr);
        ShellFixture::TearDown();
    }
};

// Start the game, enter the sandbox, pick sand, draw a stroke across the board with a scripted
// finger and let the sand settle: the board has it on the floor and the screen shows it there.
TEST_F(SandboxEndToEndTest, SandDrawnAcrossTheBoardSettlesOnTheFloor)
{
    EngineTest::OffscreenGL gl(540, 1260);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    GameMgr* mgr = StartShell();
    ASSERT_NE(mgr, nullptr);

    const auto* home = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
    ASSERT_NE(home, nullptr);
    TransformUltil::FindTransformRecursive(home->transform(), "bt_sandbox")->gameObject()->GetComponent<Engine::Button>()->onClick();
    Step();
    UIGameplay* ui = mgr->uiMgr->uiGameplay;
    ASSERT_NE(ui, nullptr);
    ui->dictButtonElement.at(ET::sand)->onClick();
    GridMgr* grid = GridMgr::instance;
    const int w = grid->grid_width();
    const int h = grid->grid_height();
    // The limits below are fractions of the width, and the stroke must start well above the height
    // counted as settled; a tiny board would make both meaningless.
    ASSERT_GT(w, 100);
    ASSERT_GT(h, 100);

    // The finger crosses the board near its top in a few big moves (the stroke fills the gaps).
    Engine::Camera* camera = mgr->mainCamera;
    // Cell to world is the board's root plus the cell index times the tile size; the camera then
    // gives the pixel.
    auto screenOf = [&](int cx, int cy) {
        const glm::vec3 world{grid->rootPos.x + GridBoard::kSizeTile * static_cast<float>(cx),
                              grid->rootPos.y + GridBoard::kSizeTile * static_cast<float>(cy), 0.0f};
        return camera->WorldToScreenPoint(world);
    };
    // At least 15 cells below the top and no higher than 120: a board 200 high gives 120, one 110
    // high gives 95.
    const int row = std::min(h - 15, 120);
    Engine::ScriptedInputSource script;
    auto add = [&](long long frame, Engine::InputEvent::Kind kind, int cx) {
        Engine::ScriptedInputSource::Step s;
        s.frame = frame;
        s.event.kind = kind;
        s.event.pointerId = 0;
        const glm::vec3 p = screenOf(cx, row);
        s.event.position = {p.x, p.y};
        script.Add(s);
    };
    add(0, Engine::InputEvent::Kind::PointerDown, 5);
    long long frame = 1;
    // Each stop is held for six frames, then one frame passes without an event, and the next stop
    // is 12 cells on: cell 5 in frames 1 to 6, cell 17 in frames 8 to 13. On a board 130 wide this
    // makes ten stops and the pointer lifts at frame 71.
    for (int cx = 5; cx < w - 5; cx += 12, ++frame) {
        for (int still = 0; still < 6; ++still, ++frame) {
            add(frame, Engine::InputEvent::Kind::PointerMove, cx);
        }
    }
    add(frame, Engine::InputEvent::Kind::PointerUp, w - 5);
    Engine::Input::SetSource(&script);

    // These frames have to cover the stroke and the fall after it. A much wider board needs more
    // of them, and the check below catches a script that has not run out.
    for (int i = 0; i < 300; ++i) {
        Step(1.0 / GridMgr::kFrameRate);
    }
    ASSERT_TRUE(script.finished());

    int sand = 0, high = 0, floor = 0;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (grid->Board().ReadTile(x, y).elementType != ET::sand) {
                continue;
            }
            ++sand;
            // Sand may pile up, so cells up to y = 12 count as settled and only those above as
            // still falling.
            high += y > 12 ? 1 : 0;
            floor += y == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(sand, w / 2) << "the stroke drew along the whole row";
    EXPECT_EQ(high, 0) << "all of it has fallen; board " << w << "x" << h << " sand " << sand << " floor " << floor;
    EXPECT_GT(floor, w / 4);

    // The same frame on screen: sand colours along the floor, none along the stroke's row.
    Engine::FrameRenderer::Render();
    // The 1x1 size is a placeholder; ReadPixels has to bring the texture to the frame's size for
    // the probes below.
    Engine::Texture2D shot(1, 1);
    ASSERT_TRUE(gl.backend->ReadPixels(shot));
    const auto& palette = grid->Board().Palettes().Get(ET::sand);
    auto isSand = [&](Engine::Color32 c) {
        for (const Color32& p : palette) {
            // Each channel may be off by up to 5 from one of the palette's sand colours; alpha is
            // not compared.
            if (std::abs(c.r - p.r) < 6 && std::abs(c.g - p.g) < 6 && std::abs(c.b - p.b) < 6) {
                return true;
            }
        }
        return false;
    };
    int floorPixels = 0, rowPixels = 0;
    for (int x = 2; x < w - 2; ++x) {
        const bool sandCell = grid->Board().ReadTile(x, 0).elementType == ET::sand;
        const glm::vec3 p = screenOf(x, 0);
        const bool shown = isSand(shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y) + 1));
        // Counts a column only where board and screen agree, so sand drawn in the wrong place does
        // not help.
        floorPixels += sandCell && shown ? 1 : 0;
        const glm::vec3 q = screenOf(x, row);
        rowPixels += isSand(shot.GetPixel(static_cast<int>(q.x), static_cast<int>(q.y))) ? 1 : 0;
    }
    EXPECT_GT(floorPixels, floor / 2);
    if (const char* out = std::getenv("SANDBOX_SCREENSHOT")) {
        shot.WritePNG(out);
    }
    EXPECT_EQ(rowPixels, 0);
    // Done here and not left to TearDown, because gl is a local and its context ends with this
    // body.
    Engine::Runtime::Get().Reset();
}

} // namespace
