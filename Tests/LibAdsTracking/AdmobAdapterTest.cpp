/*
 * Checks the Admob adapter against the simulated network, mostly through AdsMgr and sometimes on
 * the stream itself. Each test edits admobSettings, hands them over with ApplySettings where it
 * changed them, and then starts an engine with a config of one placement. Simulated time is run
 * forward and the network's record of loads is compared with the expected delays. Settings edited
 * later on the network itself take effect on the running engine, which is how a unit is switched
 * between failing and filling.
 */
#include <chrono>
#include <thread>

#include "AdNetworkFixture.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNativeStream.h"

using namespace LibAds;

namespace {

// Builds a config with one placement and one main entry, shown at 100 percent with no interval.
// The ids go into the JSON array as they are, so the caller must pass them quoted and separated by
// commas, as in R"("ban", "b2", "b3")".
std::string OnePlacement(const std::string& name, const std::string& format, const std::string& ids,
                         const std::string& network = "Admob") {
    return R"({")" + name + R"(": {"enabled": true, "intervalBetweenAds": 0, "main": [{"adsNetwork": ")" + network +
           R"(", "format": ")" + format + R"(", "adUnitIds": [)" + ids + R"(], "showPercentage": 100}]}})";
}

} // namespace

class AdmobAdapterTest : public AdNetworkFixture {};

TEST_F(AdmobAdapterTest, SupportsEveryFormatButMrecAndMakesNoMrecStream) {
    for (auto f : {AdsFormat::Banner, AdsFormat::AppOpen, AdsFormat::Inter, AdsFormat::Reward, AdsFormat::Native}) {
        EXPECT_TRUE(Admob::Supports(f)) << EnumName(f);
    }
    EXPECT_FALSE(Admob::Supports(AdsFormat::Mrec));
    Admob admob;
    // An unsupported format gives a null stream, so a caller has to check the result.
    EXPECT_EQ(admob.CreateStream(0, AdsFormat::Mrec, {"m"}, {}), nullptr);
    // Native entries get the native cache stream.
    EXPECT_NE(std::dynamic_pointer_cast<AdmobNativeStream>(admob.CreateStream(1, AdsFormat::Native, {"n"}, {})), nullptr);
}

TEST_F(AdmobAdapterTest, BannerRetriesDoubleUpTo64SecondsUntilTheFirstLoadThenNeverAgain) {
    // No fill and no latency make each request fail almost at once, so the gap between two loads
    // is the retry delay and little more.
    admobSettings.Edit("ban").fillRatio = 0;
    admobSettings.Edit("ban").loadLatencySeconds = 0;
    admobSettings.viewRefreshSeconds = 30;
    ApplySettings();
    AdsMgr& mgr = EngineWith(OnePlacement("bannerAll", "Banner", R"("ban", "b2", "b3")"));
    EXPECT_TRUE(log.Contains("[Admob_Banner_0] banner chi dung id dau tien, bo qua 2 id con lai"));

    // The seven delays add up to 2+4+8+16+32+64+64 = 190 s, so eight loads fit into 195 s and the
    // next one, 64 s later, does not. Frames of 0.125 s keep the lag of each retry inside the 0.3
    // s allowed below.
    RunUntil(195, 0.125);
    const auto times = AdmobLoadTimes("Banner");
    ASSERT_EQ(times.size(), 8u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i) {
        // The retry waits its delay after the failure, which comes one frame after the request.
        EXPECT_GE(times[i + 1] - times[i], expected[i]) << i;
        EXPECT_LE(times[i + 1] - times[i], expected[i] + 0.3) << i;
    }
    for (const auto& l : AdmobNet().loads()) EXPECT_EQ(l.adUnitId, "ban");
    EXPECT_FALSE(mgr.IsAdsReady("bannerAll"));

    // One success: the banner is ready and hidden (it was never shown).
    AdmobNet().settings().Edit("ban").fillRatio = 1;
    // The ninth load is due a little after 190+64 = 254 s, so it has happened by 262 s and, with
    // the fill ratio now 1, succeeds.
    RunUntil(262, 0.125);
    ASSERT_EQ(AdmobLoadTimes("Banner").size(), 9u);
    EXPECT_TRUE(mgr.IsAdsReady("bannerAll"));
    auto* stream = dynamic_cast<AdmobBannerStream*>(mgr.streams.at(0).get());
    ASSERT_NE(stream, nullptr);
    // A success sets the retry count back to 0.
    EXPECT_EQ(stream->retryAttempt(), 0);
    EXPECT_FALSE(stream->bannerView()->IsVisible());

    // Failed refreshes are logged and schedule nothing: only the view's own refreshes load.
    AdmobNet().settings().Edit("ban").fillRatio = 0;
    const double loadedAt = AdmobLoadTimes("Banner").back();
    log.Clear();
    // With a refresh every 30 s, 75 s holds the refreshes at about 30 and 60 s but not the one at
    // 90 s. That gives two failures and 9+2 = 11 loads in all; a retry of the library's own would
    // add more.
    RunUntil(loadedAt + 75, 0.125);
    EXPECT_EQ(log.Count("[Admob_Banner_0] load fail : No fill"), 2);
    const auto after = AdmobLoadTimes("Banner");
    ASSERT_EQ(after.size(), 11u);
    EXPECT_GE(after[9] - loadedAt, 30.0);
    EXPECT_GE(after[10] - after[9], 30.0);
    EXPECT_TRUE(mgr.IsAdsReady("bannerAll"));
}

TEST_F(AdmobAdapterTest, BannerShowsOnlyOnceLoadedAndStaysHiddenAcrossRefreshes) {
    admobSettings.viewRefreshSeconds = 10;
    ApplySettings();
    AdsMgr& mgr = EngineWith(OnePlacement("bannerAll", "Banner", R"("ban")"));
    auto* stream = dynamic_cast<AdmobBannerStream*>(mgr.streams.at(0).get());
    ASSERT_NE(stream, nullptr);
    // Nothing has loaded yet, so the show is refused and leaves no pending state: showing() stays
    // false.
    EXPECT_FALSE(stream->Show(nullptr, nullptr));
    EXPECT_FALSE(stream->showing());

    RunUntil(2);
    ASSERT_TRUE(stream->loaded());
    EXPECT_FALSE(stream->bannerView()->IsVisible());
    RunUntil(14);  // a refresh came and went
    EXPECT_GE(AdmobLoadTimes("Banner").size(), 2u);
    EXPECT_FALSE(stream->bannerView()->IsVisible());

    ASSERT_TRUE(mgr.ShowAds("bannerAll"));
    // The visibility is checked after one more frame, while the hide below is checked at once.
    Frame();
    EXPECT_TRUE(stream->bannerView()->IsVisible());
    EXPECT_TRUE(Engine::SimulatedAdScreen::IsViewVisible(stream->bannerView()->screenView()));
    // The strip is as high as the library says a banner is.
    EXPECT_FLOAT_EQ(Engine::SimulatedAdScreen::ViewRectPixels(stream->bannerView()->screenView()).height,
                    lib->GetBannerHeight());
    mgr.HideAds("bannerAll");
    EXPECT_FALSE(stream->bannerView()->IsVisible());
}

TEST_F(AdmobAdapterTest, PaidAndClickFromTheNetworkThreadAreHandledOnTheMainThread) {
    AdsMgr& mgr = EngineWith(OnePlacement("bannerAll", "Banner", R"("ban")"));
    RunUntil(2);
    ASSERT_TRUE(mgr.ShowAds("bannerAll"));
    auto* stream = dynamic_cast<AdmobBannerStream*>(mgr.streams.at(0).get());
    ASSERT_NE(stream, nullptr);

    // The impression is raised on the network's thread; the records wait for the main thread.
    AdmobNet().Poll();
    EXPECT_NE(AdmobNet().lastCallbackThread(), std::this_thread::get_id());
    EXPECT_TRUE(Engine::AttributionService::RecordedForTesting().empty());
    EXPECT_GE(MainThreadQueue::PendingCount(), 1u);
    MainThreadQueue::Poll();
    const auto records = Engine::AttributionService::RecordedForTesting();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].source, "admob_sdk");

    ASSERT_TRUE(Engine::SimulatedAdScreen::ClickView(stream->bannerView()->screenView()));
    AdmobNet().Poll();
    // The click has been raised but not yet handled, so the leave cause may change only after the
    // next Poll of the queue.
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::None);
    MainThreadQueue::Poll();
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::ShowAds);
}

TEST_F(AdmobAdapterTest, AppOpenAdExpiresFourHoursAfterItsLoad) {
    using namespace std::chrono;
    // The test and the clock function share this time point, so moving it here moves the stream's
    // clock. The function holds its own reference and stays valid until TearDown removes it.
    auto now = std::make_shared<system_clock::time_point>(sys_days{2026y / 3 / 14} + 10h);
    AdmobFullscreenStream::SetClock([now] { return *now; });
    AdsMgr& mgr = EngineWith(OnePlacement("appOpen", "AppOpen", R"("ao")"));
    RunUntil(2);
    ASSERT_TRUE(mgr.IsAdsReady("appOpen"));
    *now += 3h + 59min + 59s;
    // At 3 h 59 min 59 s the ad is still good; one second more makes exactly four hours, which
    // already counts as expired.
    EXPECT_TRUE(mgr.IsAdsReady("appOpen"));
    *now += 1s;
    EXPECT_FALSE(mgr.IsAdsReady("appOpen"));
    EXPECT_FALSE(mgr.ShowAds("appOpen"));
    // The next pass destroys the stale ad and loads a fresh one.
    const size_t loads = AdmobLoadTimes("App open").size();
    // StartLoad is called directly to stand for the next load pass; the count taken just before
    // shows that it makes exactly one new request.
    mgr.streams.at(0)->StartLoad();
    RunUntil(Now() + 1);
    EXPECT_EQ(AdmobLoadTimes("App open").size(), loads + 1);
    EXPECT_TRUE(mgr.IsAdsReady("appOpen"));
}

TEST_F(AdmobAdapterTest, LoadFailuresReachTheWaterfallWithTheirText) {
    struct Case {
        const char* name;
        bool nullAd;
        float fill;
        const char* line;
    };
    // The null-ad case fills at 1, so the missing ad is its only cause of failure; the second case
    // fails through the fill ratio and carries the network's own text.
    const Case cases[] = {{"neither error nor ad", true, 1, "[Admob_Inter_0] load fail in : ad null"},
                          {"network error", false, 0, "[Admob_Inter_0] load fail in : No fill"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts a new engine, so the previous one is cleared away first, and the log
        // too, or the count of 1 could include an earlier line.
        Engine::Runtime::Get().Reset();
        log.Clear();
        // Both fields are set in every round because admobSettings keeps its values: the second
        // case must undo the nullAd of the first.
        admobSettings.Edit("in").nullAd = c.nullAd;
        admobSettings.Edit("in").fillRatio = c.fill;
        ApplySettings();
        AdsMgr& mgr = EngineWith(OnePlacement("inter", "Inter", R"("in")"));
        RunUntil(2);
        EXPECT_EQ(log.Count(c.line), 1);
        EXPECT_FALSE(mgr.IsAdsReady("inter"));
    }
}

TEST_F(AdmobAdapterTest, StartThatNeverCompletesFallsBackAfterFiveRealSecondsAlsoWhenPaused) {
    admobSettings.initNeverCompletes = true;
    ApplySettings();
    // With the time scale at 0 scaled time stands still, so the fallback can come only if the wait
    // is measured in real time.
    Engine::Time::SetTimeScale(0);
    EngineWith(OnePlacement("inter", "Inter", R"("in")"));
    // The first network comes up, then the second is asked to start.
    while (AdmobNet().initializeCalls() == 0 && Now() < 10) Frame(0.1);
    ASSERT_EQ(AdmobNet().initializeCalls(), 1);
    // The wait is counted from the moment the network was asked to start. The checks at 4.8 s and
    // 5.2 s lie on both sides of the 5 s limit, with frames of 0.1 s.
    const double asked = Now();
    EXPECT_TRUE(log.Contains("[Admob] bat dau init"));
    RunUntil(asked + 4.8, 0.1);
    EXPECT_FALSE(log.Contains("[Admob] init qua"));
    EXPECT_TRUE(AdmobLoadTimes("Interstitial").empty());
    RunUntil(asked + 5.2, 0.1);
    EXPECT_EQ(log.Count("[Admob] init qua 5s chua xong -> request ads luon"), 1);
    // The load goes out although the start never completed.
    ASSERT_EQ(AdmobLoadTimes("Interstitial").size(), 1u);
}

TEST_F(AdmobAdapterTest, CompletedStartLogsItsTimeAndMediationStatesAndNoFallback) {
    admobSettings.initDelaySeconds = 0.5;
    ApplySettings();
    AdmobNet().SetAdapterStatuses({{"AdapterA", "Ready", "fine"}, {"AdapterB", "NotReady", "timeout"}});
    EngineWith(OnePlacement("inter", "Inter", R"("in")"));
    RunUntil(10);
    EXPECT_TRUE(AdmobNet().pauseOnBackground());
    // The delay of 0.5 s set above appears in the log as 500ms.
    EXPECT_EQ(log.Count("[Admob] init xong sau 500ms"), 1);
    const int a = LogIndex("[Mediation] AdapterA => Ready : fine");
    // The adapter states must be logged in the order in which the network lists them, so B's line
    // comes after A's.
    const int b = LogIndex("[Mediation] AdapterB => NotReady : timeout");
    EXPECT_GE(a, 0);
    EXPECT_GT(b, a);
    EXPECT_FALSE(log.Contains("[Admob] init qua"));
    EXPECT_EQ(AdmobLoadTimes("Interstitial").size(), 1u);
}
