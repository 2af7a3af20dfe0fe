/*
 * Drives the Admob native bridge against a simulated ad module and screen, from load through show
 * to close, using a test clock in place of real time. A test edits the settings, calls Start to
 * install the module and initialise the bridge, loads ads by key, shows one, then advances frames
 * so that messages arrive and countdowns run. The recurring rule is that a show which closes or
 * fails ends in exactly one close callback, while a view hidden by the library ends in none. Later
 * tests check how the module settings and the layout JSON are parsed, and run a cache stream over
 * the same bridge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestClock.h"
#include "Engine/Core/Debug.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Services/ApplicationFocus.h"
#include "Engine/Services/AttributionService.h"
#include "Engine/Services/JavaBridge.h"
#include "Engine/Services/SceneMessages.h"
#include "Engine/Services/SimulatedNativeAds.h"
#include "Engine/Services/SimulatedNativeLayout.h"
#include "Engine/Services/SimulatedNativeScreen.h"
#include "Engine/Services/SimulatedNativeSettings.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNativeStream.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"

using namespace LibAds;
using Engine::SimulatedNativeAds;
using Engine::SimulatedNativeScreen;

namespace {

// The Admob native bridge over the simulated module: loads answer after 0.5 s.
class SimulatedNativeAdsTest : public ::testing::Test {
protected:
    // Initialisation and loading take 0.5 s each, and Start and Load run the clock for 1 s each,
    // so both have answered by the time the helpers check.
    void SetUp() override {
        Engine::JavaBridge::Reset();
        Engine::SceneMessages::Clear();
        Engine::ApplicationFocus::ResetForTesting();
        // Keeps reported revenue in memory, where a test can read it back.
        Engine::AttributionService::UseMemorySinkForTesting(true);
        AdsLibVariables::causeLeaveGame = CauseLeaveGame::None;
        Engine::Screen::SetSize(1080, 2340);
        Engine::JavaBridge::SetDisplayDensity(2.75f);
        settings.network.initDelaySeconds = 0.5;
        settings.network.defaultUnit.loadLatencySeconds = 0.5;
    }
    void TearDown() override {
        AdmobNative::ResetForTesting();
        NativeBridge::Admob().reset();
        Module().ResetForTesting({});
        AdmobNative::ClearLayoutCacheForTesting();
        // The leave-game cause is global and a show sets it, so a test that stops in the middle of
        // a show would pass it on.
        AdsLibVariables::causeLeaveGame = CauseLeaveGame::None;
        Engine::AttributionService::UseMemorySinkForTesting(false);
        Engine::JavaBridge::Reset();
        Engine::SceneMessages::Clear();
        Engine::ApplicationFocus::ResetForTesting();
        Engine::Screen::Reset();
    }
    static SimulatedNativeAds& Module() { return SimulatedNativeAds::Admob(); }

    // Settings are handed over by the reset, so a test must edit them before calling Start. An
    // ASSERT in this helper ends only the helper, not the test that called it.
    void Start() {
        Module().ResetForTesting(settings);
        Module().Install();
        AdmobNative::Register();
        AdmobNative::Init(AdmobNative::LogAll);
        Run(1.0);
        ASSERT_TRUE(AdmobNative::IsInited());
    }
    // Frames of 0.1 s for `seconds` of real time.
    void Run(double seconds) {
        // Adding 0.1 ten times gives slightly less than 1.0 in floating point; without the small
        // tolerance a 1 s run would take an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) clock.Frame(0.1);
    }
    // Starts all loads before running the clock, so they share the one second. Each key gets its
    // own unit, named "unit-" plus the key, which is how tests address per-unit settings.
    void Load(const std::vector<std::string>& keys) {
        for (const auto& k : keys) AdmobNative::LoadNative(k, "unit-" + k, true, -1, AdmobNative::AdChoicesTopRight);
        Run(1.0);
        for (const auto& k : keys) ASSERT_TRUE(AdmobNative::IsNativeLoaded(k)) << k;
    }

    AdsTestClock clock;
    Engine::SimulatedNativeSettings settings;
    int closed = 0;
    // Counts calls instead of setting a flag, so that a second callback for the same show is
    // noticed.
    AdmobNative::Callback onClosed = [this] { ++closed; };
};

TEST_F(SimulatedNativeAdsTest, FakeInterstitialClosesAfterItsCountdownWithOneCallbackAndRevenue) {
    Start();
    Load({"k"});
    FakeInterConfig config;
    config.countdownSeconds = 3;
    AdmobNative::ShowNativeFakeInter("k", "enter", onClosed, config, false);
    // Long enough for the show to appear but less than one countdown second, so the caption still
    // reads 3.
    Run(0.3);
    const auto token = Module().ShownToken("k");
    ASSERT_TRUE(SimulatedNativeScreen::IsShowing(token));
    EXPECT_FALSE(Engine::ApplicationFocus::hasFocus());
    EXPECT_EQ(SimulatedNativeScreen::CloseCaption(token), "3");
    // A press during the countdown must be refused, or the ad could be left early.
    EXPECT_FALSE(SimulatedNativeScreen::PressClose());
    Run(3.0);
    EXPECT_EQ(SimulatedNativeScreen::CloseCaption(token), "X");
    ASSERT_TRUE(SimulatedNativeScreen::PressClose());
    // The first press has already ended the show, so a second one finds nothing to close and
    // cannot add a callback.
    EXPECT_FALSE(SimulatedNativeScreen::PressClose());
    Run(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(SimulatedNativeScreen::IsFullscreenShowing());
    EXPECT_FALSE(AdmobNative::IsShowingFullScreen());
    // Kept loaded: the same ad can be shown again.
    EXPECT_TRUE(AdmobNative::IsNativeLoaded("k"));
    const auto revenue = Engine::AttributionService::RecordedForTesting();
    // One show reports revenue once, under the placement name given to the show call.
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].currency, "USD");
    EXPECT_EQ(revenue[0].placement.value_or(""), "enter");
}

TEST_F(SimulatedNativeAdsTest, ForcedCloseOpensTheAdDuringItsDelayAndHiddenCloseStaysAway) {
    Start();
    Load({"k"});
    // Both cases count down for 1 s and then wait a 2 s delay. The 1.5 s mark falls inside the
    // delay, where the button either shows an X or is hidden. The same ad serves both rounds,
    // because a closed fake interstitial stays loaded.
    struct Case {
        bool hidden;
        std::string captionInDelay;
    } cases[] = {{false, "X"}, {true, ""}};
    for (const Case& c : cases) {
        FakeInterConfig config;
        config.countdownSeconds = 1;
        config.showRealClose = false;
        config.turnonForceShowClose = true;
        config.forceShowCloseDelay = 2;
        config.hideCloseDuringDelay = c.hidden;
        AdmobNative::ShowNativeFakeInter("k", "p", onClosed, config, false);
        Run(1.5);
        const auto token = Module().ShownToken("k");
        EXPECT_EQ(SimulatedNativeScreen::CloseCaption(token), c.captionInDelay);
        // During the delay the button is no real close: it opens the ad.
        EXPECT_EQ(SimulatedNativeScreen::PressClose(token), !c.hidden);
        Run(0.2);
        // Opening the ad does not end the show; the real close has to wait for the delay.
        EXPECT_TRUE(SimulatedNativeScreen::IsShowing(token));
        EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::ShowAds);  // set by the show
        // Brings the show to 1.5 + 0.2 + 2.0 = 3.7 s, past the 3 s of countdown and delay, so this
        // press closes it.
        Run(2.0);
        ASSERT_TRUE(SimulatedNativeScreen::PressClose(token));
        Run(0.2);
    }
    EXPECT_EQ(closed, 2);
}

TEST_F(SimulatedNativeAdsTest, SplitScreenDrawsTheOfferedTilesAndUsesThemUp) {
    Start();
    Load({"a", "b", "c"});
    FakeInterConfig config;
    // With no countdown the close button works as soon as the screen is up.
    config.countdownSeconds = 0;
    AdmobNative::ShowNativeSplitScreen({"a", "b", "c"}, "p", onClosed, config, TwoStepConfig{});
    Run(0.3);
    EXPECT_EQ(SimulatedNativeScreen::TileCount(), 3);
    // The pool still holds the ads while their tiles are on screen; they are released when the
    // show closes.
    EXPECT_TRUE(Module().PoolHolds("b"));
    ASSERT_TRUE(SimulatedNativeScreen::PressClose());
    Run(0.2);
    EXPECT_EQ(closed, 1);
    // Unlike a fake interstitial, a split show uses up its ads, so a new one needs fresh loads for
    // all three keys.
    for (const char* k : {"a", "b", "c"}) {
        EXPECT_FALSE(AdmobNative::IsNativeLoaded(k)) << k;
        EXPECT_FALSE(Module().PoolHolds(k)) << k;
    }
}

TEST_F(SimulatedNativeAdsTest, MissingExtensionClassesFallBackToTheLayoutRenderer) {
    // Must be set before Start, because the bridge then finds the classes missing and reports
    // split screens as unsupported.
    settings.missingClasses = {SimulatedNativeAds::FakeInterActivityClass, SimulatedNativeAds::SplitCacheClass};
    Start();
    EXPECT_FALSE(AdmobNative::IsSplitScreenSupported());
    Load({"a", "b"});
    FakeInterConfig config;
    config.countdownSeconds = 2;
    // Without the pool a split shows one ad, drawn from the full-screen layout.
    AdmobNative::ShowNativeSplitScreen({"a", "b"}, "p", onClosed, config, TwoStepConfig{});
    Run(0.3);
    const auto token = Module().ShownToken("a");
    ASSERT_TRUE(SimulatedNativeScreen::IsShowing(token));
    EXPECT_EQ(SimulatedNativeScreen::TileCount(), 1);
    EXPECT_EQ(SimulatedNativeScreen::CloseCaption(token), "2");
    // With the 0.3 s already run this makes 2.3 s, past the 2 s countdown, so the fallback screen
    // follows the same close config.
    Run(2.0);
    ASSERT_TRUE(SimulatedNativeScreen::PressClose());
    Run(0.2);
    EXPECT_EQ(closed, 1);
}

TEST_F(SimulatedNativeAdsTest, CollapsibleStripSitsAtTheBottomDimsTheGameAndFoldsWithItsMarker) {
    Start();
    Load({"c"});
    AdmobNative::CollapCtaColor = "#2E6EFF";
    AdmobNative::ShowNativeCollapBanner("c", "collap", onClosed, AdmobNative::BuildCollapClosePlan(0), true, std::nullopt);
    Run(0.3);
    // Put back by hand, since this fixture's TearDown does not restore the colour. It happens
    // after the show has been built with the other one.
    AdmobNative::CollapCtaColor = "#FF2E6E";
    const auto view = Module().ShownToken("c");
    ASSERT_TRUE(SimulatedNativeScreen::IsShowing(view));
    EXPECT_FALSE(SimulatedNativeScreen::IsFullscreenShowing());
    const Engine::Rect rect = SimulatedNativeScreen::RectPixels(view);
    // The strip's y is 0 although it sits at the bottom, so these rectangles are measured from the
    // lower edge of the screen.
    EXPECT_NEAR(rect.y, 0, 1);
    EXPECT_NEAR(rect.width, 1080, 1);
    EXPECT_GT(rect.height, 100);
    // The limit is 2340 / 2 = 1170 pixels plus 2 for rounding.
    EXPECT_LE(rect.height, 2340 / 2 + 2);  // half the screen high
    EXPECT_TRUE(SimulatedNativeScreen::HasOverlay(view));
    EXPECT_EQ(SimulatedNativeScreen::CloseCaption(view), "↓");
    // Compared as a list, so the order in which the decorations are applied is fixed as well as
    // their names.
    EXPECT_EQ(Module().decorations(),
              (std::vector<std::string>{"CollapSlideIn.apply", "CollapOverlay.show", "CollapAdChoicesShift.apply",
                                        "CollapStarRating.apply", "CollapAssetBackground.apply", "CollapHideIcon.apply",
                                        "NativeMediaFit.applyOnScreen"}));
    ASSERT_TRUE(SimulatedNativeScreen::PressClose(view));
    Run(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(SimulatedNativeScreen::IsShowing(view));
    // The overlay must go together with its view, or the game would stay dimmed with nothing left
    // to close.
    EXPECT_FALSE(SimulatedNativeScreen::HasOverlay(view));
    // A view hidden by the library ends without an event.
    AdmobNative::ShowNativeCollapBanner("c", "collap", onClosed, AdmobNative::BuildCollapClosePlan(0), false, std::nullopt);
    Run(0.3);
    ASSERT_TRUE(SimulatedNativeScreen::IsShowing(Module().ShownToken("c")));
    AdmobNative::HideNative("c");
    Run(0.3);
    EXPECT_EQ(Module().ShownToken("c"), 0u);
    // Still 1 from the marker press: hiding through the library must not call the close callback
    // again.
    EXPECT_EQ(closed, 1);
}

TEST_F(SimulatedNativeAdsTest, ScriptedFailuresEndEveryShowWithOneCallback) {
    // Each case breaks the show at a different point: the call itself, the display, the pool, or
    // an ad that has grown too old. The split flag picks the show call that uses the pool.
    struct Case {
        const char* name;
        std::function<void(Engine::SimulatedNativeSettings&)> script;
        bool split;
    } cases[] = {
        {"throwing show call", [](auto& s) { s.showCallsThrow = true; }, false},
        {"display failure", [](auto& s) { s.network.defaultUnit.showFails = true; }, false},
        {"broken pool", [](auto& s) { s.poolBroken = true; }, true},
        {"expired ad", [](auto& s) { s.network.defaultUnit.expirySeconds = 2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from fresh settings so that the failure of the previous case does not stay
        // switched on.
        settings = {};
        settings.network.initDelaySeconds = 0.5;
        settings.network.defaultUnit.loadLatencySeconds = 0.5;
        c.script(settings);
        AdmobNative::ResetForTesting();
        NativeBridge::Admob().reset();
        Engine::JavaBridge::Reset();
        // The bridge reset also clears the density from SetUp, so it is set again before Start.
        Engine::JavaBridge::SetDisplayDensity(2.75f);
        closed = 0;
        Start();
        Load({"a", "b"});
        // Needed by the expiry case: the ad arrives 0.5 s into Load's 1 s, so after 2 s more it is
        // about 2.5 s old, beyond its 2 s limit. The other cases are not affected by the wait.
        Run(2.0);
        if (c.split) {
            AdmobNative::ShowNativeSplitScreen({"a", "b"}, "p", onClosed, FakeInterConfig{}, TwoStepConfig{});
        } else {
            AdmobNative::ShowNativeFakeInter("a", "p", onClosed, FakeInterConfig{}, false);
        }
        Run(0.5);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(SimulatedNativeScreen::IsFullscreenShowing());
        EXPECT_FALSE(AdmobNative::IsShowingFullScreen());
        // The show sets this cause when it begins; a failed show must not leave it behind, as no
        // ad is covering the game.
        EXPECT_NE(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::ShowAds);
        // The pool that could not give its ads out turns the split layout off for good.
        if (c.split) {
            EXPECT_FALSE(AdmobNative::IsSplitScreenSupported());
        }
    }
}

TEST_F(SimulatedNativeAdsTest, LostPoolClosesTheOpenSplitShowOnceAndDropsEveryAd) {
    Start();
    Load({"a", "b", "c"});
    // Only a and b are shown. The third ad waits in the pool, so the loop below also covers one
    // that was never on screen.
    AdmobNative::ShowNativeSplitScreen({"a", "b"}, "p", onClosed, FakeInterConfig{}, TwoStepConfig{});
    Run(0.3);
    ASSERT_TRUE(SimulatedNativeScreen::IsFullscreenShowing());
    // The pool goes away while its screen is open. No button is pressed, so the single callback
    // has to come from the loss itself.
    Module().LosePool();
    Run(0.3);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(SimulatedNativeScreen::IsFullscreenShowing());
    for (const char* k : {"a", "b", "c"}) EXPECT_FALSE(AdmobNative::IsNativeLoaded(k)) << k;
}

TEST_F(SimulatedNativeAdsTest, LoadsFollowTheUnitSettings) {
    // Copied from the default unit first, so that each special unit keeps the 0.5 s latency and
    // changes one property only.
    settings.network.units["unit-empty"] = settings.network.defaultUnit;
    settings.network.units["unit-empty"].fillRatio = 0;
    settings.network.units["unit-silent"] = settings.network.defaultUnit;
    settings.network.units["unit-silent"].nullAd = true;
    // A share of 1.0 makes the repeated content certain, so the comparison of keys does not depend
    // on chance.
    settings.duplicateShare = 1.0f;
    Start();
    Engine::LogCapture log;
    AdmobNative::LoadNative("empty", "unit-empty", true, -1, 1);
    AdmobNative::LoadNative("silent", "unit-silent", true, -1, 1);
    AdmobNative::LoadNative("x", "unit-x", true, -1, 1);
    Run(1.0);
    EXPECT_TRUE(log.Contains("[AdmobNative] load failed empty : NO_FILL: No fill"));
    // A load that gets no answer stays in the loading state; only the timeout can end the wait.
    EXPECT_TRUE(AdmobNative::IsNativeLoading("silent"));
    // Together with the second already run this makes 61 s, just past the 60 s limit.
    Run(60.0);
    EXPECT_TRUE(log.Contains("[AdmobNative] load qua 60s khong co callback: silent"));
    // Every load of the unit repeats the content of its previous ad.
    AdmobNative::DiscardNative("x");
    Run(0.2);
    const std::string first = Module().ContentKeyOf("x");
    // Two keys load from the same unit, so the second ad repeats the content of the first and
    // their content keys match.
    AdmobNative::LoadNative("x", "unit-x", true, -1, 1);
    AdmobNative::LoadNative("y", "unit-x", true, -1, 1);
    Run(1.0);
    EXPECT_FALSE(Module().ContentKeyOf("x").empty());
    EXPECT_EQ(Module().ContentKeyOf("x"), Module().ContentKeyOf("y"));
    EXPECT_EQ(first, "");
}

TEST(SimulatedNativeSettings, ReadsTheModuleObjectAndRefusesWhatDoesNotFit) {
    // Unit "u" sets only nullAd, and its expiry of 30 comes from defaultUnit; a unit that is not
    // listed gets the defaults as a whole. A density of 0 is accepted and kept.
    const auto s = Engine::SimulatedNativeSettings::FromJson(R"({"admobNative": {
        "seed": 4, "initDelaySeconds": 2, "missingClasses": ["com.vorn.ads.ext.CollapOverlay"],
        "duplicateShare": 0.25, "showCallsThrow": true, "poolBroken": true, "density": 0,
        "defaultUnit": {"fillRatio": 0.5, "expirySeconds": 30}, "units": {"u": {"nullAd": true}}}})",
                                                             "admobNative");
    EXPECT_EQ(s.network.seed, 4u);
    EXPECT_DOUBLE_EQ(s.network.initDelaySeconds, 2.0);
    EXPECT_TRUE(s.IsMissing("com.vorn.ads.ext.CollapOverlay"));
    EXPECT_FLOAT_EQ(s.duplicateShare, 0.25f);
    EXPECT_TRUE(s.showCallsThrow);
    EXPECT_TRUE(s.poolBroken);
    EXPECT_EQ(s.density, 0.0f);
    EXPECT_DOUBLE_EQ(s.network.Unit("other").expirySeconds, 30.0);
    EXPECT_TRUE(s.network.Unit("u").nullAd);
    EXPECT_DOUBLE_EQ(s.network.Unit("u").expirySeconds, 30.0);
    // A file without the requested object is not an error and gives default settings, whereas an
    // object of the wrong type is refused below.
    EXPECT_FALSE(Engine::SimulatedNativeSettings::FromJson(R"({"admob": {}})", "admobNative").density);

    // Covers wrong shapes, wrong types and values out of range. Nothing is converted: 1 is not
    // taken as true and "half" not as a number. A share above 1 and a negative density are
    // refused, not clamped.
    const char* refused[] = {
        "not json",
        "[1]",
        R"({"admobNative": 3})",
        R"({"admobNative": {"missingClasses": "x"}})",
        R"({"admobNative": {"missingClasses": [""]}})",
        R"({"admobNative": {"duplicateShare": 1.5}})",
        R"({"admobNative": {"duplicateShare": "half"}})",
        R"({"admobNative": {"density": -1}})",
        R"({"admobNative": {"showCallsThrow": 1}})",
        R"({"admobNative": {"defaultUnit": {"expirySeconds": "soon"}}})",
    };
    for (const char* text : refused) {
        EXPECT_THROW(Engine::SimulatedNativeSettings::FromJson(text, "admobNative"), std::exception) << text;
    }
    // Nests 200 arrays, to check that very deep input also ends in an ordinary exception.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    EXPECT_THROW(Engine::SimulatedNativeSettings::FromJson(deep, "admobNative"), std::exception);
    // The shipped file reads.
    EXPECT_NO_THROW(Engine::SimulatedNativeSettings::Load("admobNative"));
}

TEST(SimulatedNativeLayout, RefusesLayoutsItCannotDraw) {
    std::string error;
    // The eight-digit colour starts with its alpha, so 0x80 gives 128 / 255. A size sets the
    // icon's width, a negative countdown becomes 0, and a part that is not named is marked as
    // absent.
    const auto ok = Engine::SimulatedNativeLayout::Parse(
        R"({"kind": "collapsible", "width": 393, "height": 200, "background": "#80112233",
            "cta": {"x": 1, "y": 2, "w": 3, "h": 4, "color": "#2E6EFF"}, "icon": {"size": 36},
            "close": {"gravity": 83, "countdown": -3}})",
        error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->kind, "collapsible");
    EXPECT_NEAR(ok->background.a, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(ok->cta.color.b, 1.0f, 1e-6);
    EXPECT_EQ(ok->icon.w, 36);
    EXPECT_EQ(ok->close.gravity, 83);
    EXPECT_EQ(ok->close.countdown, 0);
    EXPECT_FALSE(ok->media.present);

    // The reason is a fragment that the error text must contain, so each layout has to fail for
    // its own cause and not just fail. A width of -5 is refused, unlike the negative countdown
    // above, which is clamped; a fractional countdown is refused too.
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{", "parse"},
        {"[]", "JSON object"},
        {R"({"kind": "popup"})", "unknown layout kind"},
        {R"({"width": -5})", "negative"},
        {R"({"width": 1e9})", "out of range"},
        {R"({"background": "#12345"})", "no colour"},
        {R"({"background": "#GG0000"})", "no colour"},
        {R"({"media": []})", "must be an object"},
        {R"({"cta": {"textSize": 0}})", "textSize"},
        {R"({"close": {"countdown": 1.5}})", "integer"},
    };
    for (const Case& c : cases) {
        // Cleared so that the message of the previous case cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(Engine::SimulatedNativeLayout::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

} // namespace

namespace {

// The Admob cache stream over the bridge and the simulated module.
TEST_F(SimulatedNativeAdsTest, SplitEntryShowsOneAdWithoutTheSplitModule) {
    // Only the split class is missing here, so the fake interstitial activity is still available
    // for the single ad.
    settings.missingClasses = {SimulatedNativeAds::SplitCacheClass};
    Start();
    auto entry = std::make_shared<ConfigAdsDetail>();
    entry->format = AdsFormat::Native;
    entry->nativeLayoutType = NativeLayoutType::FullscreenSplitAds;
    entry->nativeScriptType = NativeScriptType::TwoStep;
    // The entry is passed both to the stream and, as a raw pointer, to IsReady and Show, so the
    // shared pointer has to stay alive through the test.
    AdmobNativeStream stream(0, {"gad-split"}, {entry});
    ASSERT_EQ(stream.SlotCount(), 2);
    stream.StartLoad();
    Run(1.0);
    ASSERT_TRUE(stream.IsReady(entry.get()));
    // Hides the fixture's counter of the same name. This show reports through the request, not
    // through onClosed.
    int closed = 0;
    auto request = std::make_shared<AdsShowRequest>("p", [&] { ++closed; }, nullptr, false);
    ASSERT_TRUE(stream.Show(entry.get(), request));
    Run(0.3);
    ASSERT_TRUE(SimulatedNativeScreen::IsFullscreenShowing());
    EXPECT_EQ(SimulatedNativeScreen::TileCount(), 1);
    // The stream has two slots, but without the split module only the first one's ad is put on
    // screen.
    EXPECT_EQ(Module().ShownKeys(), std::vector<std::string>{"Native_0_0"});
    // The entry has no parameters, so the default countdown of 5 s applies, and 0.3 + 6.0 s is
    // past it.
    Run(6.0);
    ASSERT_TRUE(SimulatedNativeScreen::PressClose());
    Run(0.2);
    EXPECT_EQ(closed, 1);
    // The request records the end of the show itself, besides calling the callback once.
    EXPECT_TRUE(request->closed);
}

} // namespace
