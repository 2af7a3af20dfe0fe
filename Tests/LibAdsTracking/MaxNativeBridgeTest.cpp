/*
 * Drives the Applovin native ad bridge through a simulated Java module, or through a Java class a
 * test defines itself. Calls on the bridge go to the module, and its answers come back as JSON
 * scene messages handled as frames pass; some tests send these messages by hand to produce late,
 * odd or malformed answers. The bridge, module, screen, focus and attribution state is shared by
 * the whole process, so the fixture resets it around each test. Time moves only through the test
 * clock, which makes retry delays exact.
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
#include "Engine/Services/SimulatedNativeScreen.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/MaxNative.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"

using namespace LibAds;
using Engine::JavaArgs;
using Engine::JavaValue;
using Engine::SimulatedNativeAds;
using Engine::SimulatedNativeScreen;

namespace {

// Builds a callback message whose slot key travels as AdUnitName. `extra` is pasted in as raw JSON
// and has to begin with its own comma. Event("OnAdClicked", "c") gives
// {"event":"OnAdClicked","data":{"AdUnitName":"c"}}.
std::string Event(const std::string& name, const std::string& key, const std::string& extra = "") {
    return R"({"event":")" + name + R"(","data":{"AdUnitName":")" + key + "\"" + extra + "}}";
}

// The Applovin native bridge over the simulated module (loads answer after 0.5 s), or over a
// Java class of a test's own.
class MaxNativeBridgeTest : public ::testing::Test {
protected:
    // Prepares the surroundings but does not install the module, so a test can still change
    // `settings` before calling Start.
    void SetUp() override {
        Engine::JavaBridge::Reset();
        Engine::SceneMessages::Clear();
        Engine::ApplicationFocus::ResetForTesting();
        Engine::AttributionService::UseMemorySinkForTesting(true);
        AdsLibVariables::causeLeaveGame = CauseLeaveGame::None;
        Engine::Screen::SetSize(1080, 2340);
        Engine::JavaBridge::SetDisplayDensity(2.75f);
        settings.network.defaultUnit.loadLatencySeconds = 0.5;
    }
    // Clears the bridge before the module and Java classes it talks to, so that nothing of this
    // test's loads, shows or callbacks carries over into the next.
    void TearDown() override {
        MaxNative::ResetForTesting();
        NativeBridge::Applovin().reset();
        Module().ResetForTesting({});
        AdmobNative::ClearLayoutCacheForTesting();
        AdsLibVariables::causeLeaveGame = CauseLeaveGame::None;
        Engine::AttributionService::UseMemorySinkForTesting(false);
        Engine::JavaBridge::Reset();
        Engine::SceneMessages::Clear();
        Engine::ApplicationFocus::ResetForTesting();
        Engine::Screen::Reset();
    }
    static SimulatedNativeAds& Module() { return SimulatedNativeAds::Max(); }

    // Passes `settings` to the module before installing it. A later change to `settings` needs
    // another ResetForTesting, or has to be made on Module().settings() directly.
    void Start() {
        Module().ResetForTesting(settings);
        Module().Install();
        MaxNative::Register();
        ASSERT_TRUE(MaxNative::IsSupported());
    }
    void Run(double seconds) {
        // The small margin absorbs rounding: ten additions of 0.1 give slightly less than 1.0, so
        // Run(1.0) would otherwise take an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) clock.Frame(0.1);
    }
    // Starts all the loads together and then waits 1 s, past the 0.5 s answer time. It needs units
    // that fill, and it leaves each key loaded.
    void Load(const std::vector<std::string>& keys) {
        for (const auto& k : keys) MaxNative::LoadNative(k, "max-" + k);
        Run(1.0);
        for (const auto& k : keys) ASSERT_TRUE(MaxNative::IsNativeLoaded(k)) << k;
    }
    // Takes the same route as a message from Java, then runs one frame so the bridge has handled
    // it before the test checks the result.
    void Send(const std::string& json) {
        Engine::SceneMessages::Send(MaxNative::BridgeGameObjectName, MaxNative::CallbackMethod, json);
        clock.Frame();
    }

    AdsTestClock clock;
    Engine::SimulatedNativeSettings settings;
    int closed = 0;
    // Counts finished shows; passing it to several shows in one test makes a double or missing
    // callback visible in `closed`.
    MaxNative::Callback onClosed = [this] { ++closed; };
};

TEST_F(MaxNativeBridgeTest, MissingJavaClassLeavesTheBridgeUnsupported) {
    settings.missingClasses = {SimulatedNativeAds::MaxClass};
    Module().ResetForTesting(settings);
    Module().Install();
    MaxNative::Register();
    Engine::LogCapture log;
    // Asked twice on purpose: the missing class is remembered, so the warning below appears once.
    EXPECT_FALSE(MaxNative::IsSupported());
    EXPECT_FALSE(MaxNative::IsSupported());
    EXPECT_EQ(log.Count("[MaxNative] khong tim thay lop Java com.vorn.ads.ext.MaxNativeAds -> native MAX khong chay, "
                        "cho dat rot xuong backfill. Kiem tra VornNativeAdsExt.androidlib co trong build."),
              1);
    int started = 0;
    NativeBridge::Applovin()->WhenInited([&] { ++started; });
    EXPECT_EQ(started, 0);
    // Without the Java class the show reports its close at once, with no frame in between, so a
    // caller waiting for the ad can go on.
    MaxNative::ShowNativeFakeInter("k", "p", onClosed, FakeInterConfig{});
    EXPECT_EQ(closed, 1);
}

TEST_F(MaxNativeBridgeTest, FailuresBackOffAndALateAnswerStillCounts) {
    settings.network.defaultUnit.fillRatio = 0;
    Start();
    MaxNative::LoadNative("k", "max-k");
    // Five failures wait 5, 10, 15, 20, 25 s before the next load.
    for (int n = 1; n <= 5; ++n) {
        // Waits for the failure itself, for at most 20 frames or 2 s, so the back-off is measured
        // from the answer and not from the request.
        for (int frames = 0; frames < 20 && MaxNative::IsNativeLoading("k"); ++frames) clock.Frame(0.1);
        ASSERT_FALSE(MaxNative::IsNativeLoading("k")) << n;
        const size_t before = Module().loads().size();
        // Brackets the retry from both sides. For n = 2 no load may start within 9.7 s, and
        // exactly one has started by 10.2 s.
        Run(5.0 * n - 0.3);
        EXPECT_EQ(Module().loads().size(), before) << n;
        Run(0.5);
        EXPECT_EQ(Module().loads().size(), before + 1) << n;
    }
    Module().settings().network.defaultUnit.fillRatio = 1;
    // Long enough for a sixth failure's wait of 30 s and the load that follows it.
    Run(31.0);
    EXPECT_TRUE(MaxNative::IsNativeLoaded("k"));
    // No answer: the 60 s warning and a retry 5 s later (the count started again); the late
    // answer still marks the slot loaded.
    MaxNative::DiscardNative("k");
    Engine::LogCapture log;
    // The module now stays silent, so the only answer the bridge gets is the one sent by hand
    // below.
    Module().settings().network.defaultUnit.nullAd = true;
    MaxNative::LoadNative("k", "max-k");
    Run(60.1);
    EXPECT_TRUE(log.Contains("[MaxNative] load qua 60s khong co callback: k"));
    EXPECT_FALSE(MaxNative::IsNativeLoading("k"));
    Run(5.3);
    EXPECT_TRUE(MaxNative::IsNativeLoading("k"));
    Send(Event("OnAdLoaded", "k", R"(,"AdUnitId":"max-k")"));
    EXPECT_TRUE(MaxNative::IsNativeLoaded("k"));
}

TEST_F(MaxNativeBridgeTest, RetriesWaitAtMostSixtySecondsFromTheTwelfthFailure) {
    settings.network.defaultUnit.nullAd = true;  // the test answers itself
    Start();
    MaxNative::LoadNative("k", "max-k");
    Run(0.2);
    // The wait grows by 5 s per failure until the twelfth reaches 60 s. The thirteenth would be 65
    // s without the limit, so it is the round that proves the cap.
    for (int n = 1; n <= 13; ++n) {
        // Answers the load in flight with a failure, which starts the next wait.
        Send(Event("OnAdLoadFailed", "k", R"(,"AdUnitId":"max-k","AdLoadError":"No fill")"));
        const size_t before = Module().loads().size();
        Run(std::min(5.0 * n, 60.0) - 0.3);
        EXPECT_EQ(Module().loads().size(), before) << n;
        Run(0.5);
        EXPECT_EQ(Module().loads().size(), before + 1) << n;
    }
}

TEST_F(MaxNativeBridgeTest, LoadRefusalsAndAJavaLoadThatThrows) {
    Start();
    MaxNative::LoadNative("a", "max-a");
    Engine::LogCapture log;
    MaxNative::LoadNative("a", "max-a");
    EXPECT_TRUE(log.Contains("[MaxNative] dang load do dang, bo qua request moi: a"));
    // Two separate marks hold a load back, being on screen and being paused, and both give the
    // same log line, hence the count of 2.
    MaxNative::SetOnScreen("b", true);
    MaxNative::LoadNative("b", "max-b");
    MaxNative::SetLoadPaused("c", true);
    MaxNative::LoadNative("c", "max-c");
    EXPECT_EQ(log.Count("[MaxNative] luong dang show quang cao, hoan load: "), 2);
    MaxNative::LoadNative("d", "");
    EXPECT_TRUE(log.Contains("[MaxNative] khong co ad unit id cho d"));
    Run(0.2);
    // Of the five requests only the first one for a reaches Java.
    EXPECT_EQ(Module().loads(), std::vector<std::string>{"a:max-a"});

    // A Java load that throws counts as a failed load at once and is retried 5 s later.
    auto broken = std::make_shared<Engine::JavaObject>(MaxNative::JavaClass);
    int loads = 0;
    // Counts the attempt before throwing, so failed calls are included in `loads`.
    broken->Define("load", [&](const JavaArgs&) -> JavaValue {
        ++loads;
        throw Engine::JavaException("java.lang.IllegalStateException: sdk not ready");
    });
    Engine::JavaBridge::DefineClass(broken);
    // Starts the bridge afresh, now that the class behind it has been replaced.
    MaxNative::ResetForTesting();
    ASSERT_TRUE(MaxNative::IsSupported());
    MaxNative::LoadNative("e", "max-e");
    EXPECT_FALSE(MaxNative::IsNativeLoading("e"));
    Run(5.1);
    // The first attempt and its one retry after 5 s.
    EXPECT_EQ(loads, 2);
}

TEST_F(MaxNativeBridgeTest, SplitShowsOnlyItsLoadedKeysAndClosesTheGroupOnce) {
    Start();
    Load({"b"});
    // [a, b, c] with only b loaded: a split of b alone.
    Engine::LogCapture log;
    MaxNative::ShowNativeSplitScreen({"a", "b", "c"}, "p", onClosed, FakeInterConfig{}, TwoStepConfig{});
    EXPECT_TRUE(log.Contains("[MaxNative] goi show split Native b (p)"));
    Run(0.3);
    ASSERT_TRUE(SimulatedNativeScreen::IsFullscreenShowing());
    EXPECT_TRUE(MaxNative::IsShowingFullScreen());
    Run(5.0);
    ASSERT_TRUE(SimulatedNativeScreen::PressClose());
    Run(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(MaxNative::IsShowingFullScreen());
    // None loaded: closed at once; one key: a fake interstitial.
    MaxNative::ShowNativeSplitScreen({"x", "y"}, "p", onClosed, FakeInterConfig{}, TwoStepConfig{});
    // No frame has run since the call: with nothing to show, the callback comes from inside it.
    EXPECT_EQ(closed, 2);
    MaxNative::ShowNativeSplitScreen({"b"}, "p", onClosed, FakeInterConfig{}, TwoStepConfig{});
    EXPECT_TRUE(log.Contains("[MaxNative] goi show Native b (p)"));
    Run(0.3);
    EXPECT_EQ(SimulatedNativeScreen::TileCount(), 1);
    Run(5.0);
    SimulatedNativeScreen::PressClose();
    Run(0.2);
    EXPECT_EQ(closed, 3);

    // [a, b] dismissed by b: one callback; a later dismissal of a runs nothing.
    Load({"a"});
    // Both keys form one group sharing a single callback and a single full-screen flag.
    MaxNative::ShowNativeSplitScreen({"a", "b"}, "p", onClosed, FakeInterConfig{}, TwoStepConfig{});
    Run(0.3);
    EXPECT_EQ(SimulatedNativeScreen::TileCount(), 2);
    // Sent by hand for the second key to show that any member can end the group, not just the
    // first.
    Send(Event("OnAdDismissed", "b"));
    EXPECT_EQ(closed, 4);
    EXPECT_FALSE(MaxNative::IsShowingFullScreen());
    Send(Event("OnAdDismissed", "a"));
    // The group is already finished, so the remaining member's dismissal must not run the callback
    // again.
    EXPECT_EQ(closed, 4);
}

TEST_F(MaxNativeBridgeTest, DisplayFailureRereadsTheGroupAndThrowingShowsCloseOnePerFrame) {
    Start();
    Load({"a", "b"});
    MaxNative::ShowNativeSplitScreen({"a", "b"}, "p", onClosed, FakeInterConfig{}, TwoStepConfig{});
    MaxNative::DiscardNative("b");
    // One member's failure ends the whole group with one callback. The loaded flags are then read
    // again instead of being cleared: a still holds its ad, while b was discarded during the show.
    Send(Event("OnAdDisplayFailed", "a"));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(MaxNative::IsNativeLoaded("a"));
    EXPECT_FALSE(MaxNative::IsNativeLoaded("b"));
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::None);
    Run(0.3);
    // The failure was only a message, so the simulated view is cleared by the test before the next
    // shows.
    SimulatedNativeScreen::ResetForTesting();

    // Three shows whose Java call throws: closed on the next three frames, in order.
    Load({"b", "c"});
    settings.showCallsThrow = true;
    Module().ResetForTesting(settings);
    std::vector<std::string> order;
    for (const char* k : {"a", "b", "c"}) {
        // `k` is captured by value because the callbacks run after the loop, when the loop
        // variable no longer exists.
        MaxNative::ShowNativeFakeInter(k, "p", [&order, k] { order.push_back(k); }, FakeInterConfig{});
    }
    // The throwing calls run on the UI thread. Waiting here makes sure all three have failed
    // before frames are counted; otherwise a close could arrive a frame late.
    Engine::JavaBridge::WaitForUiThread();
    for (size_t frame = 1; frame <= 3; ++frame) {
        clock.Frame();
        // One close per frame: a callback that starts another show does not run in the same frame
        // as the next failure's callback.
        EXPECT_EQ(order.size(), frame);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(MaxNative::IsShowingFullScreen());
}

TEST_F(MaxNativeBridgeTest, CollapsibleViewsHideWithoutTheirCallbackAndClicksAndRevenue) {
    Start();
    Load({"c"});
    MaxNative::ShowNativeCollapBanner("c", "collap", onClosed, AdmobNative::BuildCollapClosePlan(0), true, "");
    Run(0.3);
    const auto view = Module().ShownToken("c");
    ASSERT_TRUE(SimulatedNativeScreen::IsShowing(view));
    EXPECT_TRUE(SimulatedNativeScreen::HasOverlay(view));
    EXPECT_EQ(SimulatedNativeScreen::CloseCaption(view), "↓");
    // A collapsible covers part of the screen, so it must not count as a full-screen show.
    EXPECT_FALSE(MaxNative::IsShowingFullScreen());
    Send(Event("OnAdClicked", "c"));
    // The click may take the player out of the app, and the cause records that an ad was the
    // reason.
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::ShowAds);
    // Hidden by the library: no callback, also when the module reports the view dismissed.
    MaxNative::HideNative("c");
    Run(0.3);
    EXPECT_FALSE(SimulatedNativeScreen::IsShowing(view));
    EXPECT_EQ(closed, 0);
    // The player's "↓" closes a view with its callback.
    MaxNative::ShowNativeCollapBanner("c", "collap", onClosed, AdmobNative::BuildCollapClosePlan(0), false, "");
    Run(0.3);
    // The token is looked up again because `view` belongs to the show that was hidden.
    ASSERT_TRUE(SimulatedNativeScreen::PressClose(Module().ShownToken("c")));
    Run(0.2);
    EXPECT_EQ(closed, 1);

    // A click during a full-screen native keeps the cause.
    AdsLibVariables::causeLeaveGame = CauseLeaveGame::None;
    MaxNative::ShowNativeFakeInter("c", "p", onClosed, FakeInterConfig{});
    // Cleared again after the show starts, so that a change seen below could come only from the
    // click.
    AdsLibVariables::causeLeaveGame = CauseLeaveGame::None;
    Send(Event("OnAdClicked", "c"));
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::None);
    // The app back in the foreground clears the flag 1 s later.
    Engine::ApplicationFocus::SetFocus(false);
    Engine::ApplicationFocus::SetFocus(true);
    // 0.9 s after the return the flag is still set; at 1.2 s it is gone.
    Run(0.9);
    EXPECT_TRUE(MaxNative::IsShowingFullScreen());
    Run(0.3);
    EXPECT_FALSE(MaxNative::IsShowingFullScreen());

    // Revenue: the shows above reported theirs; a record needs the slot key and a fair number.
    const size_t before = Engine::AttributionService::RecordedForTesting().size();
    EXPECT_GE(before, 2u);
    Engine::LogCapture log;
    // This message carries an ad unit id but no slot key, so it is dropped without the invalid
    // revenue warning, which is counted for c below.
    Send(R"({"event":"OnAdRevenue","data":{"AdUnitId":"max-c","Revenue":0.5}})");
    Send(Event("OnAdRevenue", "c", R"(,"Revenue":-1)"));
    // A negative amount and a text amount are both refused with a warning, which makes the count
    // of 2.
    Send(Event("OnAdRevenue", "c", R"(,"Revenue":"lots")"));
    Send("not json");
    EXPECT_EQ(Engine::AttributionService::RecordedForTesting().size(), before);
    EXPECT_EQ(log.Count("[MaxNative] doanh thu khong hop le -> bo qua: c"), 2);
    EXPECT_TRUE(log.Contains("[MaxNative] parse event loi: "));
    // A valid record after the bad ones is still accepted, so a malformed message does not stop
    // later events.
    Send(Event("OnAdRevenue", "c", R"(,"Revenue":0.25,"NetworkName":"AppLovin","AdUnitId":"max-c","Placement":"p")"));
    EXPECT_EQ(Engine::AttributionService::RecordedForTesting().size(), before + 1);
}

TEST_F(MaxNativeBridgeTest, LoadedEventsWithOnlyTheSlotAndExpiry) {
    settings.network.defaultUnit.expirySeconds = 3;
    Start();
    std::vector<std::string> loaded, expired;
    MaxNative::OnAdLoadedEvent().Add([&](const std::string& k) { loaded.push_back(k); });
    MaxNative::OnAdExpiredEvent().Add([&](const std::string& k) { expired.push_back(k); });
    // No load was requested for this slot, yet the event alone marks it loaded and is passed on to
    // listeners.
    Send(R"({"event":"OnAdLoaded","data":{"AdUnitName":"Native_0_1","AdUnitId":"x"}})");
    // Without AdUnitName there is no slot to mark, so listeners hear nothing and `loaded` keeps
    // one entry.
    Send(R"({"event":"OnAdLoaded","data":{"AdUnitId":"x"}})");
    EXPECT_TRUE(MaxNative::IsNativeLoaded("Native_0_1"));
    EXPECT_EQ(loaded, std::vector<std::string>{"Native_0_1"});
    Load({"e"});
    // The ad arrived about 0.5 s into the 1 s that Load waits. Three more seconds bring its age to
    // about 3.5 s, past the 3 s limit.
    Run(3.0);
    EXPECT_EQ(expired, std::vector<std::string>{"e"});
    EXPECT_FALSE(MaxNative::IsNativeLoaded("e"));
}

} // namespace
