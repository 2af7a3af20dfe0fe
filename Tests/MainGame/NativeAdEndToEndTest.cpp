#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "Engine/Core/Random.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/ScriptedInputSource.h"
#include "Engine/Render/FrameRenderer.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Services/ApplicationFocus.h"
#include "Engine/Services/JavaBridge.h"
#include "Engine/Services/SceneMessages.h"
#include "Engine/Services/SimulatedAdmobNetwork.h"
#include "Engine/Services/SimulatedApplovinNetwork.h"
#include "Engine/Services/SimulatedNativeAds.h"
#include "Engine/Services/SimulatedNativeSettings.h"
#include "Engine/Services/SimulatedNetworkSettings.h"
#include "Engine/Services/SimulatedNativeScreen.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UISystem.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/AdsMgr.h"
#include "LibAdsTracking/Scripts/Ads/MaxNative.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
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

// The game with the real ads library over both simulated networks, every unit filling and the
// native modules quicker than the Applovin interstitial, so that the enter-game check finds the
// drawn native ready: it covers the splash and home follows its close; the sandbox then shows the
// collapsible strip in its call-to-action colour until a tap on its "↓".
class NativeAdGameRunTest : public NativeAdEndToEndTest {
protected:
    static constexpr uint32_t kSeedDrawingTheNative = 4;

    void SetUp() override {
        NativeAdEndToEndTest::SetUp();
        const auto shipped = Engine::Resources::Load<Engine::TextAsset>(Engine::SimulatedNetworkSettings::Resource);
        ASSERT_TRUE(shipped);
        auto admob = Engine::SimulatedNetworkSettings::FromJson(shipped->text, "admob");
        auto applovin = Engine::SimulatedNetworkSettings::FromJson(shipped->text, "applovin");
        auto admobNative = Engine::SimulatedNativeSettings::FromJson(shipped->text, "admobNative");
        auto maxNative = Engine::SimulatedNativeSettings::FromJson(shipped->text, "maxNative");
        admob.initDelaySeconds = 0.2;
        admob.defaultUnit.fillRatio = applovin.defaultUnit.fillRatio = 1;
        admobNative.network.initDelaySeconds = 0.1;
        admobNative.network.defaultUnit.fillRatio = maxNative.network.defaultUnit.fillRatio = 1;
        admobNative.network.defaultUnit.loadLatencySeconds = maxNative.network.defaultUnit.loadLatencySeconds = 0.3;
        Engine::SimulatedAdmobNetwork::Instance().ResetForTesting(admob);
        Engine::SimulatedApplovinNetwork::Instance().ResetForTesting(applovin);
        SimulatedNativeAds::Admob().ResetForTesting(admobNative);
        SimulatedNativeAds::Max().ResetForTesting(maxNative);
        GameAdsMgr::SetFrontForTesting(nullptr);
        // Touches reach the UI as in the game's frame: after the input is read.
        eventsHook_ = Engine::Runtime::Get().onInputRead.Add([] { Engine::EventSystem::Process(); });
    }
    void TearDown() override {
        Engine::Runtime::Get().onInputRead.Remove(eventsHook_);
        Engine::Input::SetSource(nullptr);
        LibAds::MaxNative::ResetForTesting();
        LibAds::NativeBridge::Applovin().reset();
        LibAds::AdsMgr::onCollapShown = nullptr;
        LibAds::AdsMgr::onCollapHidden = nullptr;
        NativeAdEndToEndTest::TearDown();
        // The shipped settings again, for later runs of the game in this process.
        SimulatedNativeAds::Admob().ResetForTesting(Engine::SimulatedNativeSettings::Load("admobNative"));
        SimulatedNativeAds::Max().ResetForTesting(Engine::SimulatedNativeSettings::Load("maxNative"));
        Engine::SimulatedAdmobNetwork::Instance().ResetForTesting();
        Engine::SimulatedApplovinNetwork::Instance().ResetForTesting();
    }
    // Frames of 1/60 s until `done` or `seconds` have passed; whether `done` came.
    static bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // The centre of a native's close button in screen pixels (y upward).
    static glm::vec2 CloseButtonCentre(SimulatedNativeScreen::Token token) {
        Engine::GameObject* close = Engine::GameObject::Find("bt_close");
        if (!close) return {-1, -1};
        glm::vec3 button[4], native[4];
        close->GetComponent<Engine::RectTransform>()->GetWorldCorners(button);
        close->transform()->parent()->gameObject()->GetComponent<Engine::RectTransform>()->GetWorldCorners(native);
        const Engine::Rect at = SimulatedNativeScreen::RectPixels(token);
        return {at.x + (button[0].x + button[2].x) / 2 - native[0].x, at.y + (button[0].y + button[2].y) / 2 - native[0].y};
    }
    // A finger down on `at` and up a frame later, played from the next frame.
    void Tap(glm::vec2 at) {
        script_ = std::make_unique<Engine::ScriptedInputSource>();
        Engine::ScriptedInputSource::Step s;
        s.frame = 0;
        s.event.position = at;
        s.event.kind = Engine::InputEvent::Kind::PointerDown;
        script_->Add(s);
        s.frame = 1;
        s.event.kind = Engine::InputEvent::Kind::PointerUp;
        script_->Add(s);
        Engine::Input::SetSource(script_.get());
    }
    static bool IsCtaColour(Color32 c) {
        return Distance(c, Color32{0xFF, 0x2E, 0x6E, 255}) <= 6 || Distance(c, Color32{0x2E, 0x6E, 0xFF, 255}) <= 6;
    }
    // Samples of the rows [y0, y1) on a 50-pixel grid that differ between two frames.
    static int ChangedSamples(const Engine::Texture2D& a, const Engine::Texture2D& b, int y0, int y1) {
        int n = 0;
        for (int y = y0 + 10; y < y1; y += 50) {
            for (int x = 10; x < a.width(); x += 50) n += Distance(a.GetPixel(x, y), b.GetPixel(x, y)) > 30;
        }
        return n;
    }
    // Pixels of either call-to-action colour in the rows [y0, y1).
    static int CtaPixels(const Engine::Texture2D& shot, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = 0; x < shot.width(); x += 2) n += IsCtaColour(shot.GetPixel(x, y));
        }
        return n;
    }

    std::unique_ptr<Engine::ScriptedInputSource> script_;
    Engine::HandlerKey eventsHook_{};
};

TEST_F(NativeAdGameRunTest, EnterGameNativeCoversTheSplashAndTheSandboxStripFoldsOnItsMarker) {
    EngineTest::OffscreenGL gl(540, 1170);
    REQUIRE_OFFSCREEN_GL(gl);
    Engine::UISystem::InstallDrawing();
    Engine::Random::InitState(kSeedDrawingTheNative);
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Home"));
    Step();
    ASSERT_NE(GameMgr::instance, nullptr);
    // The splash holds until the native comes; home goes up under it at most a frame before.
    int homeFramesBeforeTheAd = 0;
    ASSERT_TRUE(StepUntil([&] {
        if (SimulatedNativeScreen::IsFullscreenShowing()) return true;
        homeFramesBeforeTheAd += IsUp(PopupName::UIHome);
        return false;
    }, 8.0)) << "seed " << kSeedDrawingTheNative << " no longer draws the native entry";
    EXPECT_LE(homeFramesBeforeTheAd, 1);
    Engine::Texture2D ad(1, 1);
    Frame(gl, ad);
    EXPECT_GT(CtaPixels(ad, 0, 1170), 1000) << "the native's call to action";

    // The close comes after the countdown; a scripted tap on it ends the ad and home shows.
    const SimulatedNativeScreen::Token fullscreen = SimulatedNativeScreen::FullscreenToken();
    Run(6.0);
    Tap(CloseButtonCentre(fullscreen));
    ASSERT_TRUE(StepUntil([] { return !SimulatedNativeScreen::IsFullscreenShowing(); }, 1.0));
    Step();
    EXPECT_TRUE(IsUp(PopupName::UIHome));
    Engine::Texture2D home(1, 1);
    Frame(gl, home);
    EXPECT_GT(ChangedSamples(ad, home, 0, 1170), 150) << "home in place of the ad";

    // The sandbox: the collapsible strip along the bottom in its call-to-action colour.
    const auto* homeScreen = SimplePool::GetLastActiveobj(popups().uiPrefabs.Find(PopupName::UIHome)->uiPrefab);
    ASSERT_NE(homeScreen, nullptr);
    TransformUltil::FindTransformRecursive(homeScreen->transform(), "bt_sandbox")->gameObject()->GetComponent<Engine::Button>()->onClick();
    ASSERT_TRUE(StepUntil([] { return SimulatedNativeScreen::NewestView() != 0; }, 3.0));
    const SimulatedNativeScreen::Token strip = SimulatedNativeScreen::NewestView();
    Step();
    Engine::Texture2D sandbox(1, 1);
    Frame(gl, sandbox);
    const Engine::Rect at = SimulatedNativeScreen::RectPixels(strip);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(at.width, 540.0f);
    const int top = static_cast<int>(at.height);
    ASSERT_GT(top, 100);
    ASSERT_LT(top, 1170 / 2 + 20);
    EXPECT_GT(CtaPixels(sandbox, 0, top), 1000);
    EXPECT_EQ(CtaPixels(sandbox, top, 1170), 0);
    if (const char* out = std::getenv("NATIVE_STRIP_SCREENSHOT")) sandbox.WritePNG(out);

    // A tap on its "↓": the next frame has no strip and the screen's controls are back at the bottom.
    Tap(CloseButtonCentre(strip));
    Step();
    Step();
    EXPECT_FALSE(SimulatedNativeScreen::IsShowing(strip));
    Engine::Texture2D after(1, 1);
    Frame(gl, after);
    EXPECT_EQ(CtaPixels(after, 0, 1170), 0);
    EXPECT_GT(ChangedSamples(sandbox, after, 0, top), 60);
    EXPECT_EQ(ChangedSamples(sandbox, after, top + 2, 1170), 0);
}

} // namespace
