#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Render/FrameRenderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Services/ApplicationFocus.h"
#include "Engine/Services/JavaBridge.h"
#include "Engine/Services/SceneMessages.h"
#include "Engine/Services/SimulatedNativeAds.h"
#include "Engine/Services/SimulatedNativeScreen.h"
#include "Engine/UI/UISystem.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "Tests/Engine/Render/OffscreenGL.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

using Engine::Color32;
using Engine::SimulatedNativeAds;
using Engine::SimulatedNativeScreen;

class NativeAdEndToEndTest : public ShellFixture {
protected:
    void TearDown() override {
        LibAds::AdmobNative::ResetForTesting();
        LibAds::NativeBridge::Admob().reset();
        SimulatedNativeAds::Admob().ResetForTesting({});
        Engine::JavaBridge::Reset();
        Engine::SceneMessages::Clear();
        Engine::ApplicationFocus::ResetForTesting();
        ShellFixture::TearDown();
    }

    static void Frame(EngineTest::OffscreenGL& gl, Engine::Texture2D& frame) {
        Engine::FrameRenderer::Render();
        EXPECT_TRUE(gl.backend->ReadPixels(frame));
    }
    static int Distance(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
};

// The home screen with the Admob native bridge on the simulated module: one native loaded and
// shown as a fake interstitial covers the home screen until its close, pressed after the
// countdown, ends it with one callback; the next frame is the home screen again.
TEST_F(NativeAdEndToEndTest, FakeInterstitialCoversTheHomeScreenUntilItsCloseAfterTheCountdown) {
    EngineTest::OffscreenGL gl(540, 1170);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    ASSERT_NE(StartShell(), nullptr);
    Step();
    Engine::Texture2D home(1, 1);
    Frame(gl, home);

    Engine::SimulatedNativeSettings settings;
    settings.network.initDelaySeconds = 0.3;
    settings.network.defaultUnit.loadLatencySeconds = 0.5;
    SimulatedNativeAds::Admob().ResetForTesting(settings);
    SimulatedNativeAds::Admob().Install();
    LibAds::AdmobNative::Register();
    LibAds::AdmobNative::Init(LibAds::AdmobNative::LogAll);
    Run(1.0);
    ASSERT_TRUE(LibAds::AdmobNative::IsInited());
    LibAds::AdmobNative::LoadNative("Native_0_0", "gad-native", true, -1, LibAds::AdmobNative::AdChoicesTopRight);
    Run(1.0);
    ASSERT_TRUE(LibAds::AdmobNative::IsNativeLoaded("Native_0_0"));

    int closed = 0;
    LibAds::FakeInterConfig config;
    config.countdownSeconds = 2;
    config.darkTheme = true;
    LibAds::AdmobNative::ShowNativeFakeInter("Native_0_0", "fullscreenEnterGame", [&] { ++closed; }, config, false);
    Run(0.3);
    ASSERT_TRUE(SimulatedNativeScreen::IsFullscreenShowing());
    // Kept in the temporary folder for a look after the run.
    const auto png = (std::filesystem::temp_directory_path() / "native_fake_inter.png").string();
    Engine::Texture2D covered(1, 1);
    Frame(gl, covered);
    ASSERT_TRUE(covered.WritePNG(png));
    const auto shot = Engine::Texture2D::LoadFromFile(png);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 540);
    ASSERT_EQ(shot->height(), 1170);
    // The dark panel over the whole screen, its media frame in the upper half and the blue call
    // to action in the lower part; the home screen shows nowhere.
    const Color32 corner = shot->GetPixel(4, 600);
    EXPECT_LT(corner.r + corner.g + corner.b, 90);
    int changed = 0;
    for (int y = 20; y < 1170; y += 50) {
        for (int x = 10; x < 540; x += 50) changed += Distance(shot->GetPixel(x, y), home.GetPixel(x, y)) > 30;
    }
    EXPECT_GT(changed, 150);
    const Color32 media = shot->GetPixel(270, 1170 - static_cast<int>(1170 * 0.12f) - 60);
    EXPECT_GT(media.r + media.g + media.b, 250) << "media frame";
    const Color32 cta = shot->GetPixel(60, 1170 - static_cast<int>(1170 * 0.78f) - 8);
    EXPECT_GT(cta.b, 200) << "call to action";
    EXPECT_LT(cta.r, 100) << "call to action";

    // The close waits for the countdown.
    EXPECT_FALSE(SimulatedNativeScreen::PressClose());
    Run(2.0);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(SimulatedNativeScreen::PressClose());
    Run(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(LibAds::AdmobNative::IsShowingFullScreen());
    Engine::Texture2D after(1, 1);
    Frame(gl, after);
    int differs = 0;
    for (int y = 20; y < 1170; y += 50) {
        for (int x = 10; x < 540; x += 50) differs += Distance(after.GetPixel(x, y), home.GetPixel(x, y)) > 30;
    }
    EXPECT_EQ(differs, 0);
    Run(1.0);
    EXPECT_EQ(closed, 1);
}

} // namespace
