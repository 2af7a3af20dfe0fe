/*
 * Runs the sample scene offscreen with a scripted tap, lets it write a screenshot, and judges the
 * result by the pixels in that image. Presentation is attached before the scene loads and the
 * frames run, and detached at the end while the GL context still exists. The scene's own component
 * supplies the box size, circle radius and colour that the pixels are compared with.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <filesystem>

#include "Bench/PhysicsScenes/Physics2DSampleBox.h"
#include "Engine/Core/Time.h"
#include "Engine/Platform/Presentation.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Tests/Engine/Render/OffscreenGL.h"

using namespace Engine;

namespace {

// Each of red, green and blue may differ by the tolerance; alpha is ignored.
bool Near(Color32 a, const Color& b, int tolerance) {
    const Color32 c = b.ToColor32();
    return std::abs(a.r - c.r) <= tolerance && std::abs(a.g - c.g) <= tolerance && std::abs(a.b - c.b) <= tolerance;
}

// The demo as the game runs it (--scene Physics2DSample --script tools/physics2d_tap.json
// --screenshot): a tap at the centre drops 20 circles, which lie on the floor by frame 150.
TEST(Physics2DSampleScene, ATapDropsCirclesOntoTheFloor) {
    EngineTest::OffscreenGL gl(450, 1050);
    REQUIRE_OFFSCREEN_GL(gl);
    Runtime::Get().Reset();
    Time::Reset();
    Physics2DSampleBox::RegisterTypes();
    // The process id keeps test runs at the same time from writing to one file.
    const auto shot = (std::filesystem::temp_directory_path() / ("physics2d_sample_test-" + std::to_string(::getpid()) + ".png")).string();
    PresentationOptions o;
    o.screenshotPath = shot;
    o.screenshotFrame = 150;
    o.scriptPath = std::string(GAME_SOURCE_DIR) + "/tools/physics2d_tap.json";
    o.silentAudio = true;
    ASSERT_TRUE(Presentation::Attach(gl.backend.get(), o));
    ASSERT_TRUE(SceneManager::LoadScene("Physics2DSample"));
    // At 1/60 s a frame this is 2.5 s, and it runs just as many frames as screenshotFrame asks
    // for.
    for (int i = 0; i < 150; ++i) Runtime::Get().Step(1.0 / 60);
    auto* sample = GameObject::FindObjectOfType<Physics2DSampleBox>();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->dropped(), 20);
    ASSERT_TRUE(Presentation::screenshotWritten());
    auto png = Texture2D::LoadFromFile(shot);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width(), 450);
    ASSERT_EQ(png->height(), 1050);

    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // Just above the floor's inner face, across the middle of the box.
    const float floorY = -0.5f * sample->inner.y + 0.5f * sample->radius;
    int circlePixels = 0, samples = 0;
    // Steps of 0.02 over a width of 1 give about 50 samples.
    for (float x = -0.5f; x <= 0.5f; x += 0.02f, ++samples) {
        const glm::vec3 p = camera->WorldToScreenPoint({x, floorY, 0});
        circlePixels += Near(png->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)), sample->circleColor, 12);
    }
    // Circles leave gaps between them, and half a radius above the floor each is cut narrower than
    // its full width, so only a majority is asked for.
    EXPECT_GT(circlePixels, samples / 2) << "circles lie on the floor";
    // The top rows are above the box: background only.
    int background = 0;
    for (int y = 1040; y < 1050; ++y) {
        for (int x = 0; x < 450; x += 5) background += Near(png->GetPixel(x, y), camera->backgroundColor, 3);
    }
    // Ten rows, each with 450 / 5 = 90 samples, and every one must match.
    EXPECT_EQ(background, 10 * 90);
    // Setting the variable keeps a copy for viewing, made before the temporary file is removed.
    if (const char* out = std::getenv("PHYSICS2D_SCREENSHOT")) std::filesystem::copy_file(shot, out, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(shot);
    Presentation::Detach();
    Runtime::Get().Reset();
}

} // namespace
