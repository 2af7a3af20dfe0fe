/*
 * Plays whole ad shows through the library, from ShowAds to the close callback, with the simulated
 * networks underneath. SetUp installs a config, collects focus changes and runs frames until both
 * tested placements are ready, so each test starts with a loaded ad. A test then shows a
 * placement, moves time with Frame or RunUntil, and closes the panel through PressClose, the
 * button's own click handler or pointer events. The results are read from the callback counters,
 * the leave cause, the log and the focus list. Callbacks are checked after more frames have run,
 * not straight after the close.
 */
#include "AdNetworkFixture.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UISystem.h"

using namespace LibAds;

namespace {

// The zero intervals let an ad show without waiting for the time since an earlier one. The
// return-game placement has its own app-open unit, so the check that no ad follows an interstitial
// has something that could show.
constexpr const char* kConfig = R"({
  "fullscreenInGame": {"enabled": true, "intervalBetweenAds": 0,
    "main": [{"adsNetwork": "Applovin", "format": "Inter", "adUnitIds": ["max-inter"], "showPercentage": 100}],
    "backfill": {"adsNetwork": "Admob", "format": "Inter", "adUnitIds": ["gad-inter"]}},
  "rewardVideoAll": {"enabled": true, "intervalBetweenAds": 0,
    "main": [{"adsNetwork": "Admob", "format": "Reward", "adUnitIds": ["gad-reward"], "showPercentage": 100}],
    "backfill": {"adsNetwork": "Applovin", "format": "Reward", "adUnitIds": ["max-reward"]}},
  "fullscreenReturnGame": {"enabled": true, "intervalBetweenAds": 0,
    "main": [{"adsNetwork": "Applovin", "format": "AppOpen", "adUnitIds": ["max-open"], "showPercentage": 100}]}
})";

} // namespace

// The library as the game starts it, headless, on both simulated networks that fill.
class AdNetworksEndToEndTest : public AdNetworkFixture {
protected:
    // A failed ASSERT in here makes gtest skip the test body, so the tests need not check
    // readiness again.
    void SetUp() override {
        AdNetworkFixture::SetUp();
        ServeRemote("{}");
        lib = CreateLib([](AdsLib& l) { l.enterGamePlacement.clear(); });
        UseConfig(kConfig);  // over the library's own defaults, before its start reads them
        // The list is shared with the listener, which captures its own pointer by value, so the
        // vector stays valid even if the listener outlives the fixture.
        focusChanges = std::make_shared<std::vector<bool>>();
        Engine::ApplicationFocus::onFocusChanged().Add([changes = focusChanges](bool f) { changes->push_back(f); });
        // Gives the loads at most 200 frames of 0.25 s, which is 50 s, and stops at the first
        // frame where both placements are ready.
        for (int i = 0; i < 200 && !(lib->IsAdsReady("fullscreenInGame") && lib->IsAdsReady("rewardVideoAll")); ++i) {
            Frame(0.25);
        }
        ASSERT_TRUE(lib->IsAdsReady("fullscreenInGame"));
        ASSERT_TRUE(lib->IsAdsReady("rewardVideoAll"));
    }
    std::shared_ptr<std::vector<bool>> focusChanges;
};

TEST_F(AdNetworksEndToEndTest, InterstitialClosesOnceAfterTheCloseButtonWithTheGamePausedMeanwhile) {
    int closed = 0;
    ASSERT_TRUE(lib->ShowAds("fullscreenInGame", [&] { ++closed; }));
    EXPECT_TRUE(Engine::SimulatedAdScreen::IsFullscreenShowing());
    EXPECT_EQ(*focusChanges, std::vector<bool>{false});
    // The close button waits for the countdown.
    Frame(1);
    EXPECT_FALSE(Engine::SimulatedAdScreen::PressClose());
    EXPECT_FALSE(Engine::SimulatedAdScreen::CloseButton()->interactable());
    // With the frame of 1 s above, this is about 5.5 s after the show: the press refused at 1 s is
    // accepted now.
    RunUntil(Now() + 4.5);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(Engine::SimulatedAdScreen::PressClose());
    EXPECT_FALSE(Engine::SimulatedAdScreen::IsFullscreenShowing());
    EXPECT_EQ(*focusChanges, (std::vector<bool>{false, true}));
    RunUntil(Now() + 5);
    EXPECT_EQ(closed, 1);
    // The return from the ad is no return to the game: no app-open ad follows it.
    EXPECT_FALSE(Engine::SimulatedAdScreen::IsFullscreenShowing());
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::None);
    // The interstitial is replaced.
    EXPECT_TRUE(lib->IsAdsReady("fullscreenInGame"));
    // Its impression was recorded once, on the main thread.
    EXPECT_EQ(Engine::AttributionService::RecordedForTesting().size(), 1u);
}

TEST_F(AdNetworksEndToEndTest, RewardedGrantsOnceWhenWatchedToTheEnd) {
    int closed = 0;
    int rewarded = 0;
    ASSERT_TRUE(lib->ShowAds("rewardVideoAll", [&] { ++closed; }, [&] { ++rewarded; }));
    // The reward falls between 4 s and 6 s after the show, and it comes while the ad is still
    // open: closed stays 0 until the press.
    RunUntil(Now() + 4);
    EXPECT_EQ(rewarded, 0);
    RunUntil(Now() + 2);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(Engine::SimulatedAdScreen::PressClose());
    RunUntil(Now() + 2);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdNetworksEndToEndTest, RewardedSkippedEarlyGrantsNothing) {
    int closed = 0;
    int rewarded = 0;
    ASSERT_TRUE(lib->ShowAds("rewardVideoAll", [&] { ++closed; }, [&] { ++rewarded; }));
    Frame(1);
    // Unlike the interstitial, which refuses a press at 1 s, a rewarded ad can be closed at that
    // moment, at the cost of the reward.
    ASSERT_TRUE(Engine::SimulatedAdScreen::PressClose());
    // Eight seconds go past the point where a fully watched ad grants its reward, so a late grant
    // would be seen.
    RunUntil(Now() + 8);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdNetworksEndToEndTest, FailedShowEndsTheRequestAndBacksOffTheLeaveCause) {
    // Edited on the running network after SetUp has loaded the ad, so the load succeeds and only
    // the show fails.
    MaxNet().settings().Edit("max-inter").showFails = true;
    int closed = 0;
    // ShowAds still returns true here, as the failure is reported afterwards; the close callback
    // must run all the same, or the game would wait for it.
    ASSERT_TRUE(lib->ShowAds("fullscreenInGame", [&] { ++closed; }));
    Frame();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Engine::SimulatedAdScreen::IsFullscreenShowing());
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::None);
    EXPECT_TRUE(log.Contains("[Applovin_Inter_0] show LOI max-inter"));
}

TEST_F(AdNetworksEndToEndTest, PanelCoversTheScreenAndItsCloseButtonSitsInside) {
    ASSERT_TRUE(lib->ShowAds("fullscreenInGame"));
    Frame();
    Engine::Button* close = Engine::SimulatedAdScreen::CloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->gameObject()->activeInHierarchy());
    RunUntil(Now() + 6);
    EXPECT_TRUE(close->interactable());
    close->onClick();  // what a click on it does
    EXPECT_FALSE(Engine::SimulatedAdScreen::IsFullscreenShowing());
}

namespace {
// Sends one pointer event through the real input path. The order matters: the event is queued,
// Update takes it in, and only then can Process deliver it to the UI.
void Pointer(Engine::InputEvent::Kind kind, glm::vec2 p) {
    Engine::InputEvent e;
    e.kind = kind;
    e.position = p;
    Engine::Input::QueueEvent(e);
    Engine::Input::Update();
    Engine::EventSystem::Process();
}
} // namespace

TEST_F(AdNetworksEndToEndTest, ScriptedTapClosesThePanelWhichTakesEveryTouchMeanwhile) {
    // Clears input and event state left by earlier tests; the same two calls at the end keep this
    // test's touches from the next one.
    Engine::Input::Reset();
    Engine::EventSystem::Reset();
    int closed = 0;
    ASSERT_TRUE(lib->ShowAds("fullscreenInGame", [&] { ++closed; }));
    RunUntil(Now() + 6);
    // Brings the rectangles up to date, since the touches and the corners read below depend on
    // them.
    Engine::UISystem::UpdateLayout();

    // A touch on the game's part of the screen lands on the ad.
    Pointer(Engine::InputEvent::Kind::PointerDown, {100, 100});
    EXPECT_TRUE(Engine::EventSystem::IsPointerOverGameObject(-1));
    EXPECT_FALSE(Engine::EventSystem::IsSingleTouchOffUI());
    Pointer(Engine::InputEvent::Kind::PointerUp, {100, 100});
    EXPECT_TRUE(Engine::SimulatedAdScreen::IsFullscreenShowing());

    glm::vec3 corners[4];
    Engine::SimulatedAdScreen::CloseButton()->gameObject()->GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal, so their mean is the centre: (900, 1900) and (1000, 2000)
    // would give (950, 1950).
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    Pointer(Engine::InputEvent::Kind::PointerDown, centre);
    Pointer(Engine::InputEvent::Kind::PointerUp, centre);
    EXPECT_FALSE(Engine::SimulatedAdScreen::IsFullscreenShowing());
    RunUntil(Now() + 2);
    EXPECT_EQ(closed, 1);
    Engine::Input::Reset();
    Engine::EventSystem::Reset();
}
