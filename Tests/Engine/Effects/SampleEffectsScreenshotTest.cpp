#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "Engine/Input/Input.h"
#include "Engine/Platform/Presentation.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/SceneManager.h"
#include "Tests/Engine/Render/OffscreenGL.h"

namespace {

using Engine::Color32;

int Brightness(Color32 c) { return c.r + c.g + c.b; }

// The effects sample through the whole frame loop: a scripted tap at frame 20 fires the bolt,
// and frame 30 is written as a PNG. 64 pixels per unit, the screen's middle at (180, 320).
TEST(SampleEffectsScreenshot, FireAndBoltShowAtFrameThirty) {
    EngineTest::OffscreenGL gl(360, 640);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::Runtime::Get().Reset();
    const auto dir = std::filesystem::temp_directory_path() / ("sample-effects-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "tap.json").string(), shot = (dir / "frame30.png").string();
    std::ofstream(script) << R"([{"frame": 20, "type": "tap", "x": 180, "y": 320}])";

    Engine::PresentationOptions options;
    options.screenshotPath = shot;
    options.screenshotFrame = 30;
    options.scriptPath = script;
    options.silentAudio = true;
    ASSERT_TRUE(Engine::Presentation::Attach(gl.backend.get(), options));
    ASSERT_TRUE(Engine::SceneManager::LoadScene("SampleEffects"));
    for (int i = 0; i < 30; ++i) Engine::Runtime::Get().Step(1.0 / 60);
    Engine::Presentation::Detach();
    Engine::Runtime::Get().Reset();
    ASSERT_TRUE(Engine::Presentation::screenshotWritten());

    std::ifstream in(shot, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Engine::Texture2D frame(1, 1);
    ASSERT_TRUE(frame.LoadImage(bytes));
    ASSERT_EQ(frame.width(), 360);
    const int background = Brightness(frame.GetPixel(20, 20));
    EXPECT_LT(background, 80);

    // Warm pixels just above the fire at (-1, -3): px (116, 128).
    int warm = 0;
    for (int y = 120; y < 220; ++y) {
        for (int x = 86; x < 146; ++x) {
            const Color32 c = frame.GetPixel(x, y);
            warm += c.r > 150 && c.r > c.g && c.g >= c.b ? 1 : 0;
        }
    }
    EXPECT_GT(warm, 100);

    // The bolt from (2, 4.5) to (2, -4): bright pixels on every row along its line (x 308).
    for (int y = 80; y <= 580; y += 50) {
        int best = 0;
        for (int x = 260; x < 356; ++x) best = std::max(best, Brightness(frame.GetPixel(x, y)));
        EXPECT_GT(best, background + 200) << "row " << y;
    }
    // Left of the bolt and away from the fire and the trail, the background.
    EXPECT_LT(Brightness(frame.GetPixel(200, 300)), background + 30);
    std::filesystem::remove_all(dir);
}

} // namespace
