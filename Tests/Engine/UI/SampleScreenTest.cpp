/*
 * Attaches the presentation to an offscreen surface, steps the runtime through a scripted run,
 * then checks the sample screen's counter and slider and the picture written to disk. The options
 * must be attached before the first step, and the end of the test detaches and resets the shared
 * runtime.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <string>

#include <cmath>
#include <filesystem>

#include "Engine/Core/Time.h"
#include "Engine/Platform/Presentation.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UISampleScreen.h"
#include "Tests/Engine/Render/OffscreenGL.h"

using namespace Engine;

// The whole path of a run: a script's taps and drag reach the sample screen through the frame
// loop, and the asked frame is written as a PNG.
TEST(SampleScreen, ScriptedClicksAndDragThenAScreenshot) {
    EngineTest::OffscreenGL gl(450, 1050);
    REQUIRE_OFFSCREEN_GL(gl);
    Runtime::Get().Reset();
    Time::Reset();
    // The process id keeps test processes running at the same time from overwriting each other's
    // picture.
    const auto shot = (std::filesystem::temp_directory_path() / ("sample_screen_test-" + std::to_string(::getpid()) + ".png")).string();
    PresentationOptions o;
    o.screenshotPath = shot;
    // Equal to the number of steps run below; the two have to change together.
    o.screenshotFrame = 14;
    o.scriptPath = std::string(GAME_SOURCE_DIR) + "/tools/sample_clicks.json";
    o.sampleScreen = true;
    o.silentAudio = true;
    ASSERT_TRUE(Presentation::Attach(gl.backend.get(), o));
    for (int i = 0; i < 14; ++i) Runtime::Get().Step(1.0 / 60);
    auto* sample = GameObject::Find("UISample")->GetComponent<UISampleScreen>();
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->count(), 2);
    EXPECT_EQ(sample->counterText()->text(), "2");
    EXPECT_GT(sample->slider()->value(), 80.0f);
    EXPECT_TRUE(Presentation::screenshotWritten());
    auto png = Texture2D::LoadFromFile(shot);
    ASSERT_TRUE(png);
    // The picture has to match the offscreen surface's size.
    EXPECT_EQ(png->width(), 450);
    EXPECT_EQ(png->height(), 1050);
    std::filesystem::remove(shot);
    Presentation::Detach();
    Runtime::Get().Reset();
}
