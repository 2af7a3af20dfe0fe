#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Engine/Render/Texture2D.h"

namespace {

// The game, run as a player would, writes its second frame of the 3-D sample: a red cube lit
// at 60 degrees with a green cube half hidden behind it.
TEST(Sample3DScreenshot, CubesAreLitAndTheDepthTestHidesTheFarOne) {
    const auto dir = std::filesystem::temp_directory_path() / ("sample3d_screenshot_test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string shot = (dir / "out.png").string();
    const std::string cmd = std::string("\"") + GAME_EXECUTABLE + "\" --scene Sample3D --screenshot \"" + shot +
                            "\" --frames 2 --silent --seed 1 --data-dir \"" + (dir / "data").string() + "\" > \"" +
                            (dir / "log.txt").string() + "\" 2>&1";
    const int rc = std::system(cmd.c_str());
    if (!std::filesystem::exists(shot)) {
        // Only a machine without an offscreen GL context may skip; anything else is a failure.
        std::string log;
        if (FILE* f = std::fopen((dir / "log.txt").string().c_str(), "r")) {
            char buf[4096];
            size_t n = std::fread(buf, 1, sizeof buf - 1, f);
            buf[n] = 0;
            log = buf;
            std::fclose(f);
        }
        if (log.find("no offscreen GL context") != std::string::npos) GTEST_SKIP() << "no offscreen GL context";
        FAIL() << "exit " << rc << ", no screenshot:\n" << log;
    }
    EXPECT_EQ(rc, 0);
    auto png = Engine::Texture2D::LoadFromFile(shot);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width(), 450);
    ASSERT_EQ(png->height(), 1050);
    // Rows from the bottom. The red front face spans about 225 +- 47 pixels across; the green
    // cube's face (x 0 .. 1 at depth 11.5) reaches from the centre to about x = 304.
    struct Probe {
        const char* what;
        int x, y;
        Engine::Color32 expected;
        int tolerance;
    };
    const Probe probes[] = {
        {"centre: 0.2 ambient + cos 60 of red", 225, 525, {178, 0, 0, 255}, 3},
        {"a corner: the black background", 3, 3, {0, 0, 0, 255}, 0},
        {"where the green cube is hidden: red (depth test)", 255, 525, {178, 0, 0, 255}, 3},
        {"the green cube's visible half", 289, 525, {0, 178, 0, 255}, 3},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        const Engine::Color32 c = png->GetPixel(p.x, p.y);
        EXPECT_NEAR(c.r, p.expected.r, p.tolerance);
        EXPECT_NEAR(c.g, p.expected.g, p.tolerance);
        EXPECT_NEAR(c.b, p.expected.b, p.tolerance);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
