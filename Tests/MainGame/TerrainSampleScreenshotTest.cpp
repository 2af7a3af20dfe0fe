#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/Render/Texture2D.h"

namespace {

namespace fs = std::filesystem;

// Runs the game on the block-terrain sample with its tap script for `frames` frames and returns
// the last frame (null, with `skip` set, on a machine without an offscreen GL context).
std::shared_ptr<Engine::Texture2D> RunSample(const fs::path& dir, int frames, bool& skip, std::string& failure) {
    const std::string shot = (dir / ("frame" + std::to_string(frames) + ".png")).string();
    const fs::path log = dir / ("log" + std::to_string(frames) + ".txt");
    const std::string script = std::string(GAME_SOURCE_DIR) + "/tools/terrain_tap.json";
    const std::string cmd = std::string("\"") + GAME_EXECUTABLE + "\" --scene SampleTerrain --script \"" + script +
                            "\" --screenshot \"" + shot + "\" --frames " + std::to_string(frames) +
                            " --silent --seed 1 --data-dir \"" + (dir / "data").string() + "\" > \"" + log.string() +
                            "\" 2>&1";
    const int rc = std::system(cmd.c_str());
    if (!fs::exists(shot) || rc != 0) {
        std::string text;
        if (FILE* f = std::fopen(log.string().c_str(), "r")) {
            char buf[4096];
            const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
            buf[n] = 0;
            text = buf;
            std::fclose(f);
        }
        skip = text.find("no offscreen GL context") != std::string::npos;
        failure = "exit " + std::to_string(rc) + ":\n" + text;
        return nullptr;
    }
    auto png = Engine::Texture2D::LoadFromFile(shot);
    if (!png) failure = "unreadable " + shot;
    return png;
}

bool IsShell(Engine::Color32 c) { return c.g > c.r + 30 && c.g > c.b + 20; }
bool IsInner(Engine::Color32 c) { return c.r > c.g + 40 && c.r > c.b + 40; }

// The tap at the screen's centre digs through the green shell: two frames after the dig has been
// applied (the terrain's apply delay plus one) the centre shows the red inside instead.
TEST(TerrainSampleScreenshot, ATapDigsThroughTheShellToTheInnerLook) {
    const fs::path dir = fs::temp_directory_path() / ("terrain_sample_screenshot_test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    bool skip = false;
    std::string failure;
    // Built at the first frame, applied two frames later; the tap comes in frame 6.
    auto before = RunSample(dir, 5, skip, failure);
    if (skip) GTEST_SKIP() << "no offscreen GL context";
    ASSERT_TRUE(before) << failure;
    auto after = RunSample(dir, 9, skip, failure);
    ASSERT_TRUE(after) << failure;
    // The block at the centre (a few pixels either way, clear of the thin seams between faces).
    const int cx = before->width() / 2, cy = before->height() / 2;
    auto count = [&](const Engine::Texture2D& png, bool (*is)(Engine::Color32)) {
        int n = 0;
        for (int y = cy - 10; y <= cy + 10; ++y)
            for (int x = cx - 10; x <= cx + 10; ++x) n += is(png.GetPixel(x, y)) ? 1 : 0;
        return n;
    };
    EXPECT_GT(count(*before, IsShell), 400);
    EXPECT_EQ(count(*before, IsInner), 0);
    EXPECT_GT(count(*after, IsInner), 400);
    EXPECT_EQ(count(*after, IsShell), 0);
    fs::remove_all(dir);
}

} // namespace
