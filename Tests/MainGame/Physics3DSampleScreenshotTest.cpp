#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Render/Texture2D.h"
#include "Tests/MainGame/GameScreenshotRun.h"

namespace {

namespace fs = std::filesystem;

// Runs the game on the 3-D physics sample with the tap script and returns the frame it wrote
// (null, with `skip` set, on a machine without an offscreen GL context).
std::shared_ptr<Engine::Texture2D> RunSample(const fs::path& dir, int frames, bool& skip, std::string& failure) {
    const std::string script = std::string(GAME_SOURCE_DIR) + "/tools/physics3d_tap.json";
    return RunGameScreenshot(dir, "--scene Physics3DSample --script \"" + script + "\"", frames, skip, failure);
}

// The boxes' lit orange and the ball's blue, told apart from the pale blue sky and grey ground
// under any of the scene's light and shade.
bool IsBoxColour(Engine::Color32 c) { return c.r > 60 && c.r > c.g + 20 && c.g > c.b + 15; }
bool IsBallColour(Engine::Color32 c) { return c.b > c.r + 40 && c.r < 90 && c.b > c.g + 30; }
bool IsSkyColour(Engine::Color32 c) { return c.b > 200 && c.r > 110 && c.b > c.r + 40; }

struct Rect {
    int x0, y0, x1, y1;  // pixels, rows from the bottom, end exclusive
};

int Count(const Engine::Texture2D& png, Rect r, bool (*is)(Engine::Color32)) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) n += is(png.GetPixel(x, y)) ? 1 : 0;
    return n;
}

// Pixels that were neither box nor ball before and are either after.
int NewlyFilled(const Engine::Texture2D& before, const Engine::Texture2D& after, Rect r) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            const Engine::Color32 b = before.GetPixel(x, y), a = after.GetPixel(x, y);
            const bool wasEmpty = !IsBoxColour(b) && !IsBallColour(b);
            n += wasEmpty && (IsBoxColour(a) || IsBallColour(a)) ? 1 : 0;
        }
    }
    return n;
}

// The game, run as a player would: the tap script drops the ball onto the left tower's top box.
// Before the tap the towers stand under the sky; 200 frames later the ball lies drawn in the
// scene and boxes or the ball cover pixels around the tower that showed sky or ground before.
TEST(Physics3DSampleScreenshot, TheBallDroppedOnATowerIsDrawnWhereItLands) {
    const fs::path dir = fs::temp_directory_path() / ("physics3d_sample_screenshot_test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    bool skip = false;
    std::string failure;
    auto before = RunSample(dir, 1, skip, failure);
    if (skip) GTEST_SKIP() << "no offscreen GL context";
    ASSERT_TRUE(before) << failure;
    auto after = RunSample(dir, 200, skip, failure);
    ASSERT_TRUE(after) << failure;
    ASSERT_EQ(before->width(), 450);
    ASSERT_EQ(before->height(), 1050);

    // The camera at (0, 10, -20) looks 25 degrees down: the ground's far edge is near row 700,
    // the left tower (x -4, z 4, five unit boxes) stands about x 60 .. 85, rows 560 .. 740.
    const Rect whole{0, 0, 450, 1050};
    const Rect top{0, 900, 450, 1050};
    const Rect leftTower{0, 450, 225, 800};
    EXPECT_EQ(Count(*before, whole, IsBallColour), 0) << "no ball before the tap";
    EXPECT_GT(Count(*before, whole, IsBoxColour), 1500) << "three towers of boxes";
    EXPECT_GT(Count(*before, top, IsSkyColour), 450 * 150 * 9 / 10) << "the sky above the scene";
    EXPECT_GT(Count(*after, whole, IsBallColour), 300) << "the ball is drawn";
    EXPECT_GT(NewlyFilled(*before, *after, leftTower), 300) << "boxes or the ball moved into open space";
    fs::remove_all(dir);
}

} // namespace
