#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Render/Texture2D.h"
#include "Tests/MainGame/GameScreenshotRun.h"

namespace {

namespace fs = std::filesystem;

// The eight colours of the scene's list, in runs of 62 or 63 entries: stripes of the canvas.
constexpr std::array<Engine::Color32, 8> kColours = {{{0xE5, 0x39, 0x35, 255}, {0xFB, 0x8C, 0x00, 255}, {0xFD, 0xD8, 0x35, 255},
                                                      {0x43, 0xA0, 0x47, 255}, {0x1E, 0x88, 0xE5, 255}, {0x39, 0x49, 0xAB, 255},
                                                      {0x8E, 0x24, 0xAA, 255}, {0x00, 0xAC, 0xC1, 255}}};

bool Near(Engine::Color32 a, Engine::Color32 b) {
    return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
}

// Pixels of the picture near each colour of the list, and near the canvas's grey.
std::array<int, 9> Census(const Engine::Texture2D& png) {
    std::array<int, 9> n{};
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            const Engine::Color32 c = png.GetPixel(x, y);
            for (size_t k = 0; k < kColours.size(); ++k) n[k] += Near(c, kColours[k]);
            n[8] += Near(c, {128, 128, 128, 255});
        }
    return n;
}

// The scene run as a developer would, key K at frame 10: before it the canvas is grey, after it
// every colour of the list covers a share of the 500 x 500 pixels it fills on a 540 x 960 screen.
TEST(TestScriptSceneScreenshot, ThePaintJobShowsTheColourList) {
    const fs::path dir = fs::temp_directory_path() / ("test_script_scene_screenshot_test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string args = "--scene TestScript --screen 540x960 --script \"" + std::string(GAME_SOURCE_DIR) +
                             "/tools/dev_test_input/TestScript.json\"";
    bool skip = false;
    std::string failure;
    const auto before = RunGameScreenshot(dir, args, 5, skip, failure);
    if (skip) GTEST_SKIP() << "no offscreen GL context";
    ASSERT_TRUE(before) << failure;
    const auto after = RunGameScreenshot(dir, args, 30, skip, failure);
    ASSERT_TRUE(after) << failure;

    const auto was = Census(*before), now = Census(*after);
    EXPECT_GT(was[8], 500 * 500 * 9 / 10) << "the grey canvas";
    EXPECT_LT(now[8], 500) << "painted over";
    for (size_t k = 0; k < kColours.size(); ++k) {
        EXPECT_LT(was[k], 500) << "colour " << k << " before the paint";
        EXPECT_GT(now[k], 500 * 500 / 8 / 2) << "colour " << k << " after the paint";
    }
    fs::remove_all(dir);
}

} // namespace
