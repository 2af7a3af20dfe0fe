/*
 * Drives WaterfallStream through loading, showing, retrying and timing out, with the test in the
 * role of the ad network, and then checks AdsShowRequest and the init queue of BaseAds. The stream
 * asks for one id at a time from the top of its list. A failure moves it to the next id, a success
 * ends the pass, and a pass without success is retried after a growing delay. Results go in
 * through the OnId... calls, and time passes through AdsTestClock::Wait. The off switch, the leave
 * cause and the ads settings are static, so the fixture sets them before and after each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "Engine/Core/Debug.h"
#include "LibAdsTracking/Scripts/Ads/BaseAds.h"
#include "LibAdsTracking/Scripts/Ads/WaterfallStream.h"
#include "LibAdsTracking/Scripts/Core/AdsLibConfig.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"
#include "LibAdsTracking/Scripts/Core/AdsSettings.h"
#include "Tests/LibAdsTracking/AdsTestClock.h"

using namespace LibAds;

namespace {

// A network loader whose SDK the test plays: it records loads and shows, the test reports results.
class ScriptedWaterfall : public WaterfallStream {
public:
    ScriptedWaterfall(std::vector<std::string> ids)
        : WaterfallStream(0, AdsNetwork::Applovin, AdsFormat::Inter, std::move(ids), {}) {}
    // Loads and shows grow for the whole life of the stream and are not cleared, so the tests
    // compare total counts.
    std::vector<std::string> loads;
    std::vector<std::string> shows;
    std::set<std::string> ready;

    // The id becomes ready before the report, so the stream finds it ready if it asks from within
    // OnIdLoaded.
    void Load(const std::string& id) {
        ready.insert(id);
        OnIdLoaded(id);
    }
    // Fails the rest of the pass from the current cursor, not from the top. Each report moves the
    // cursor on, and the one for the last id turns loading() false, which ends the loop. A stream
    // that is not loading is left alone.
    void FailAll() {
        while (loading()) OnIdLoadFailed(AdUnitIds[static_cast<size_t>(cursor())], "no fill");
    }

protected:
    void LoadId(const std::string& id) override { loads.push_back(id); }
    bool IsIdReady(const std::string& id) override { return ready.count(id) > 0; }
    void ShowId(const std::string& id) override {
        shows.push_back(id);
        // A shown ad is used up. If it stayed ready, a StartLoad after the show would find the top
        // id ready and load nothing.
        ready.erase(id);
    }
};

class WaterfallStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        AdsLibConfig::IsOffAds = false;
        AdsLibVariables::causeLeaveGame = CauseLeaveGame::None;
        AdsSettings s;
        // The watchdog tests wait just short of this value and just past it.
        s.showWatchdogSeconds = 30;
        AdsSettings::SetCurrentForTesting(s);
    }
    void TearDown() override {
        AdsLibConfig::IsOffAds = false;
        AdsLibVariables::causeLeaveGame = CauseLeaveGame::None;
        AdsSettings::ReloadForTesting();
    }
    // Builds a request that counts its closes and rewards in the caller's integers, which must
    // live as long as the request can be called. A null rewarded means that rewards are not
    // counted.
    std::shared_ptr<AdsShowRequest> Request(int* closed, int* rewarded = nullptr) {
        return std::make_shared<AdsShowRequest>(
            "fullscreenInGame", [closed] { ++*closed; },
            [rewarded] {
                if (rewarded) ++*rewarded;
            },
            false);
    }
    AdsTestClock clock;
};

} // namespace

TEST_F(WaterfallStreamTest, FirstLoadedIdIsHeldAndLaterIdsAreNotLoaded) {
    Engine::LogCapture log;
    ScriptedWaterfall w({"a", "b", "c"});
    EXPECT_EQ(w.Name(), "Applovin_Inter_0");
    EXPECT_TRUE(w.IsWaterfall());
    w.StartLoad();
    EXPECT_EQ(w.loads, std::vector<std::string>{"a"});
    w.OnIdLoadFailed("a", "no fill");
    EXPECT_EQ(w.loads, (std::vector<std::string>{"a", "b"}));
    w.Load("b");
    EXPECT_FALSE(w.loading());
    EXPECT_TRUE(w.IsReady(nullptr));

    int closed = 0;
    EXPECT_TRUE(w.Show(nullptr, Request(&closed)));
    EXPECT_EQ(w.shows, std::vector<std::string>{"b"});
    // The show marks the coming loss of focus as caused by an ad.
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::ShowAds);
    EXPECT_EQ(w.loads, (std::vector<std::string>{"a", "b"}));  // c never loaded in that pass
    // The log counts from 1 while cursor() counts from 0.
    EXPECT_TRUE(log.Contains("[Applovin_Inter_0] load a (1/3)"));
    EXPECT_TRUE(log.Contains("[Applovin_Inter_0] load fail a : no fill"));
    EXPECT_TRUE(log.Contains("[Applovin_Inter_0] load b (2/3)"));
    EXPECT_TRUE(log.Contains("[Applovin_Inter_0] loaded b"));
    EXPECT_TRUE(log.Contains("[Applovin_Inter_0] show b (fullscreenInGame)"));
}

TEST_F(WaterfallStreamTest, RestartDelaysDoubleUpTo64AndASuccessResetsThem) {
    ScriptedWaterfall w({"a", "b", "c"});
    w.StartLoad();
    // Each round brackets the restart: for a delay of 8 nothing may load by 7.75 s, and exactly
    // one load must have come by 8.25 s. The delay runs from the failure of the last id, so the
    // extra 0.25 s does not add up over the rounds. The second 64 shows the cap.
    for (int delay : {2, 4, 8, 16, 32, 64, 64}) {
        w.FailAll();
        const size_t before = w.loads.size();
        clock.Wait(delay - 0.25);
        EXPECT_EQ(w.loads.size(), before) << "restarted before " << delay << " s";
        clock.Wait(0.5);
        ASSERT_EQ(w.loads.size(), before + 1) << "no restart after " << delay << " s";
        EXPECT_EQ(w.loads.back(), "a");
    }
    // The last round left a new pass waiting on a, so b is the id that succeeds here and resets
    // the attempts.
    w.OnIdLoadFailed("a", "x");
    w.Load("b");
    EXPECT_EQ(w.retryAttempt(), 0);
    int closed = 0;
    ASSERT_TRUE(w.Show(nullptr, Request(&closed)));
    w.OnIdClosed("b");  // reload from the top
    w.FailAll();
    const size_t before = w.loads.size();
    // Back to the first delay of 2 s: nothing by 1.75 s, one load by 2.25 s.
    clock.Wait(1.75);
    EXPECT_EQ(w.loads.size(), before);
    clock.Wait(0.5);
    EXPECT_EQ(w.loads.size(), before + 1);
}

TEST_F(WaterfallStreamTest, WithoutFrontObjectNoRestartIsScheduled) {
    AdsHost::SetFrontObject(nullptr);
    ScriptedWaterfall w({"a"});
    w.StartLoad();
    w.FailAll();
    // Each wait is longer than the 64 s cap, so a restart scheduled at any step of the doubling
    // would show up.
    for (int i = 0; i < 5; ++i) clock.Wait(70);
    EXPECT_EQ(w.loads.size(), 1u);
    w.StartLoad();  // an explicit start still loads
    EXPECT_EQ(w.loads.size(), 2u);
}

TEST_F(WaterfallStreamTest, LateAndForeignReportsAreIgnored) {
    ScriptedWaterfall w({"a", "b", "c"});
    w.StartLoad();
    w.OnIdLoadFailed("a", "no fill");
    ASSERT_EQ(w.cursor(), 1);
    w.OnIdLoadFailed("a", "late");  // cursor has left a
    // c lies ahead of the cursor and was not asked for. Taking this report would end the pass
    // while b is still open.
    w.OnIdLoaded("c");
    EXPECT_EQ(w.cursor(), 1);
    EXPECT_TRUE(w.loading());
    EXPECT_EQ(w.loads, (std::vector<std::string>{"a", "b"}));
}

TEST_F(WaterfallStreamTest, StartLoadRules) {
    ScriptedWaterfall w({"a", "b"});
    w.StartLoad();
    w.StartLoad();  // a load is under way
    EXPECT_EQ(w.loads.size(), 1u);

    w.FailAll();
    w.StartLoad();  // cancels the pending restart and starts at once
    // Two loads from the failed pass, a and b, plus the new a.
    EXPECT_EQ(w.loads.size(), 3u);
    w.OnIdLoadFailed("a", "no fill");
    w.Load("b");
    // Longer than the 2 s of the cancelled restart. The success of b leaves no other restart
    // pending, so a fifth load could come only from the cancelled one.
    clock.Wait(3);
    EXPECT_EQ(w.loads.size(), 4u) << "the cancelled restart ran";

    // Set without a report, so the stream has to learn of it by asking IsIdReady.
    w.ready.insert("a");
    w.StartLoad();  // the top id is still ready: nothing to load
    EXPECT_EQ(w.loads.size(), 4u);
    EXPECT_FALSE(w.loading());

    ScriptedWaterfall off({"x"});
    // Set after the stream is built, which shows that StartLoad reads the switch when called.
    AdsLibConfig::IsOffAds = true;
    off.StartLoad();
    EXPECT_TRUE(off.loads.empty());
}

TEST_F(WaterfallStreamTest, OneShowAtATimeAndEveryEndClosesOnce) {
    Engine::LogCapture log;
    ScriptedWaterfall w({"a", "b"});
    w.StartLoad();
    w.Load("a");
    int closed = 0, rewarded = 0, otherClosed = 0;
    auto req = Request(&closed, &rewarded);
    ASSERT_TRUE(w.Show(nullptr, req));
    // With b ready, the refusal below can come only from the running show, not from a lack of ads.
    w.ready.insert("b");
    EXPECT_FALSE(w.Show(nullptr, Request(&otherClosed)));
    EXPECT_TRUE(log.Contains("[Applovin_Inter_0] dang show mot quang cao khac -> bo qua"));
    w.OnIdRewarded("a");
    w.OnIdRewarded("a");
    // Rewards are passed on each time; a single count is promised only for closing.
    EXPECT_EQ(rewarded, 2);
    w.OnIdClosed("a");
    w.OnIdClosed("a");
    // A direct close after the stream has ended the show must not count again either.
    req->Close();
    EXPECT_EQ(closed, 1);
    // A refused request is not closed by the stream, so the caller has to act on the false result.
    EXPECT_EQ(otherClosed, 0);
    EXPECT_FALSE(w.isShowing());
}

TEST_F(WaterfallStreamTest, ShowFailureClearsTheLeaveCauseAndReloads) {
    Engine::LogCapture log;
    ScriptedWaterfall w({"a"});
    w.StartLoad();
    w.Load("a");
    int closed = 0;
    ASSERT_TRUE(w.Show(nullptr, Request(&closed)));
    EXPECT_EQ(w.loads.size(), 1u);
    w.OnIdShowFailed("a");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::None);
    EXPECT_TRUE(log.Contains("[Applovin_Inter_0] show LOI a"));
    // The failed show starts a new pass by itself, without a StartLoad from the test.
    EXPECT_EQ(w.loads.size(), 2u);
    EXPECT_FALSE(w.Show(nullptr, Request(&closed)));  // nothing ready
}

TEST_F(WaterfallStreamTest, UnansweredShowIsClosedByTheWatchdog) {
    Engine::LogCapture log;
    ScriptedWaterfall w({"a"});
    w.StartLoad();
    w.Load("a");
    int closed = 0;
    ASSERT_TRUE(w.Show(nullptr, Request(&closed)));
    clock.Wait(29.5);
    EXPECT_EQ(closed, 0);
    // Brings the wait to 30.5 s, just past the limit.
    clock.Wait(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(w.isShowing());
    EXPECT_TRUE(log.Contains("[Applovin_Inter_0] show a khong co phan hoi sau 30s -> dong"));
    EXPECT_EQ(w.loads.size(), 2u);  // loading again
    w.OnIdClosed("a");               // the network's late answer changes nothing
    EXPECT_EQ(closed, 1);

    // An answered show stops its watchdog.
    w.Load("a");
    int closed2 = 0;
    ASSERT_TRUE(w.Show(nullptr, Request(&closed2)));
    w.OnIdClosed("a");
    // Twice the limit. A watchdog left running would log a second time, but the count below stays
    // at the 1 from the first show.
    clock.Wait(60);
    EXPECT_EQ(closed2, 1);
    EXPECT_EQ(log.Count("khong co phan hoi"), 1);
}

TEST_F(WaterfallStreamTest, LateReportsOfAnEndedShowLeaveTheNextShowUp) {
    ScriptedWaterfall w({"a", "b"});
    w.StartLoad();
    w.Load("a");
    int closed = 0;
    ASSERT_TRUE(w.Show(nullptr, Request(&closed)));
    clock.Wait(31);  // the watchdog ends the show of a
    ASSERT_EQ(closed, 1);
    // The timeout restarted loading at a. Failing it moves the stream to b, so the next show runs
    // under another id.
    w.OnIdLoadFailed("a", "no fill");
    w.Load("b");
    int closed2 = 0;
    int rewarded2 = 0;
    ASSERT_TRUE(w.Show(nullptr, Request(&closed2, &rewarded2)));
    ASSERT_EQ(w.shows.back(), "b");
    // The stream compares the reported id with the one on screen. Without that, these three
    // reports would reward and close b's request.
    w.OnIdRewarded("a");
    w.OnIdShowFailed("a");
    w.OnIdClosed("a");
    EXPECT_TRUE(w.isShowing()) << "a's late reports do not end b's show";
    EXPECT_EQ(closed2, 0);
    EXPECT_EQ(rewarded2, 0);
    w.OnIdClosed("b");
    EXPECT_EQ(closed2, 1);
}

TEST(AdsShowRequestTest, CloseRunsOnceRewardEveryTime) {
    int closed = 0, rewarded = 0;
    AdsShowRequest r("p", [&] { ++closed; }, [&] { ++rewarded; }, true);
    r.Close();
    r.Close();
    r.Reward();
    r.Reward();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewarded, 2);
    EXPECT_TRUE(r.closed);
    // A request without callbacks must accept both calls and still be marked closed.
    AdsShowRequest empty;
    empty.Close();
    empty.Reward();
    EXPECT_TRUE(empty.closed);
}

namespace {
// Init does nothing, so the adapter becomes ready exactly when the test calls Ready, which
// forwards to OnInited.
class TestAdapter : public BaseAds {
public:
    TestAdapter() : BaseAds(AdsNetwork::Admob) {}
    void Init() override {}
    std::shared_ptr<AdsStream> CreateStream(int, AdsFormat, std::vector<std::string>,
                                            std::vector<std::shared_ptr<ConfigAdsDetail>>) override {
        return nullptr;
    }
    void Ready() { OnInited(); }
};
} // namespace

TEST(BaseAdsTest, QueuedActionsRunOnceInOrderEachGuarded) {
    Engine::LogCapture log;
    TestAdapter a;
    std::vector<int> order;
    // A null action must be tolerated: the single error counted below comes from the throwing
    // action.
    a.WhenInited(nullptr);
    a.WhenInited([&] { order.push_back(1); });
    a.WhenInited([&] {
        order.push_back(2);
        // Runs on the spot instead of joining the queue, which puts 4 before 3. It has to stand
        // before the throw to be reached.
        a.WhenInited([&] { order.push_back(4); });  // the adapter already counts as ready
        throw std::runtime_error("bad");
    });
    a.WhenInited([&] { order.push_back(3); });
    EXPECT_FALSE(a.IsInited());
    EXPECT_TRUE(order.empty());
    a.Ready();
    EXPECT_TRUE(a.IsInited());
    // The 3 at the end shows that the exception was caught per action and did not stop the rest of
    // the queue.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(log.Count("[Admob] loi khi chay action cho init: bad"), 1);
    // The queue was emptied by the first call, so a repeated ready report runs nothing again.
    a.Ready();
    EXPECT_EQ(order.size(), 4u);
    a.WhenInited([&] { order.push_back(5); });
    EXPECT_EQ(order.back(), 5);
}
