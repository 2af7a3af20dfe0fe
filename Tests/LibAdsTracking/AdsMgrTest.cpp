/*
 * Runs AdsMgr against scripted ad loaders and checks which request reaches which loader, and what
 * the caller is told. A test hands a JSON configuration to the fixture, marks chosen loaders
 * ready, steps virtual time and then reads the loaders' records, the log, the toasts and the
 * callback counters. Loaders are built from the configuration, so network refusals and resource
 * texts have to be in place before that build. The last suite feeds the shipped default
 * configuration through the same path and expects a loader behind every entry of the placements it
 * names.
 */
#include "Tests/LibAdsTracking/AdsLibFixture.h"

using namespace LibAds;

namespace {

// Adds nothing to the fixture; the derived class gives these tests a suite name of their own,
// since TEST_F takes the name from the class.
class AdsMgrTest : public AdsLibFixture {};

// Game time moves by whole frames of 0.25 s (exact in binary) up to `t`.
void RunGameTimeTo(double t) {
    while (Engine::Time::time() + 0.25 <= t + 1e-9) Engine::Runtime::Get().Step(0.25);
}

// The broken-configuration test also serves this text as the default resource and looks up
// "fullscreenInGame" in it, so renaming the placement affects both tests.
constexpr const char* kInterval = R"({
  "fullscreenInGame": { "enabled": true, "intervalBetweenAds": 30,
    "main": [ { "adsNetwork": "Applovin", "format": "Inter", "adUnitIds": ["i1"] } ] }
})";

// The gap is measured from the moment of showing: the first ad is stamped at 100 and is not closed
// here, yet the next show is allowed at 100 + 30 = 130.
TEST_F(AdsMgrTest, IntervalRunsInGameTimeAndHoldsWhilePaused) {
    AdsMgr& mgr = EngineWith(kInterval);
    Stream(*applovin, 0)->ready = true;
    RunGameTimeTo(100.0);
    ASSERT_DOUBLE_EQ(Engine::Time::time(), 100.0);
    ASSERT_TRUE(mgr.ShowAds("fullscreenInGame"));
    EXPECT_FLOAT_EQ(mgr.lastTimeShowByPlacement.at("fullscreenInGame"), 100.0f);

    // Paused: real time goes on, the interval does not run down.
    Engine::Time::SetTimeScale(0.0);
    // 200 frames of 0.25 s make 50 s of real time, longer than the 30 s interval, so a real-time
    // interval would have run out here and IsAdsReady would answer true.
    for (int i = 0; i < 200; ++i) Frame(0.25);
    EXPECT_DOUBLE_EQ(Engine::Time::time(), 100.0);
    EXPECT_FALSE(mgr.IsAdsReady("fullscreenInGame"));
    // Must come before the next RunGameTimeTo: that loop waits for game time to move and would
    // never end at time scale 0.
    Engine::Time::SetTimeScale(1.0);

    RunGameTimeTo(129.75);
    Frame(0.15);  // game time 129.9
    int closed = 0;
    // 129.9 - 100 = 29.9 s, just short of 30. The refused call still runs the close action at
    // once, so a caller that continues its flow from there is not left waiting.
    EXPECT_FALSE(mgr.ShowAds("fullscreenInGame", [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Contains("[AdsMgr] fullscreenInGame chua het gian cach 30s"));
    Frame(0.1);  // game time 130
    EXPECT_TRUE(mgr.IsAdsReady("fullscreenInGame"));
    EXPECT_TRUE(mgr.ShowAds("fullscreenInGame"));
    // Three ShowAds calls but two shows: the refused one never got as far as the loader.
    EXPECT_EQ(Stream(*applovin, 0)->shows.size(), 2u);
}

// Two entries share a loader when network, format and the cleaned set of ids agree. Cleaning trims
// " a " to "a" and drops "", so p1 gives b,a and p2 gives a,b: one set. The extra "c" in p3 makes
// a different set and so a second loader.
TEST_F(AdsMgrTest, LoadersAreSharedByNetworkFormatAndIdsInAnyOrder) {
    AdsMgr& mgr = EngineWith(R"({
      "p1": { "enabled": true, "main": [ { "adsNetwork": "Applovin", "format": "Inter", "adUnitIds": ["b", " a "] } ] },
      "p2": { "enabled": true, "main": [ { "adsNetwork": "Applovin", "format": "Inter", "adUnitIds": ["a", "b", ""] } ] },
      "off": { "enabled": false, "main": [ { "adsNetwork": "Applovin", "format": "Inter", "adUnitIds": ["z"] } ] },
      "mrec": { "enabled": true, "main": [ { "adsNetwork": "Admob", "format": "Mrec", "adUnitIds": ["m"] } ] },
      "p3": { "enabled": true, "main": [ { "adsNetwork": "Applovin", "format": "Inter", "adUnitIds": ["a", "b", "c"] } ],
              "backfill": { "adsNetwork": "Admob", "format": "Reward", "adUnitIds": [null, "  "] } }
    })");
    admob->refused = {AdsFormat::Mrec};  // refusal is asked when the loaders are built: rebuild
    // The rebuild replaces the list instead of adding to it: two loaders remain, and the number at
    // the end of their names starts from 0 again.
    mgr.BuildStreams();

    ASSERT_EQ(mgr.streams.size(), 2u);
    EXPECT_EQ(mgr.streams[0]->Name(), "Applovin_Inter_0");
    // The ids keep the order of the first entry that asked for them, here p1, although order is
    // ignored when entries are matched.
    EXPECT_EQ(mgr.streams[0]->AdUnitIds, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(mgr.streams[0]->Usages.size(), 2u);
    EXPECT_EQ(mgr.streams[1]->Name(), "Applovin_Inter_1");
    EXPECT_TRUE(log.Contains("[AdsMgr] luong Applovin_Inter_0: b,a (2 phan tu dung chung)"));
    EXPECT_TRUE(log.Contains("[AdsMgr] Admob khong ho tro dinh dang Mrec -> bo qua 1 phan tu cua ConfigAds"));
    // A null and a blank id are both dropped, which leaves the backfill with no id at all; the
    // entry is then skipped with a log line and p3 keeps its main loader.
    EXPECT_TRUE(log.Contains("[AdsMgr] p3 / Admob/Reward khong co adUnitIds -> bo qua"));
    EXPECT_FALSE(log.Contains("Inter|z"));
    const auto& p1 = mgr.Config()->GetPlacement("p1")->main[0];
    const auto& p2 = mgr.Config()->GetPlacement("p2")->main[0];
    // The map is keyed by the address of the entry, so lookups need the very objects held by the
    // current configuration. An equal entry parsed elsewhere would not be found.
    EXPECT_EQ(mgr.streamByDetail.at(p1.get()), mgr.streamByDetail.at(p2.get()));
}

// Six entries, three loaders. Dropped are the Applovin pair with script type None, the Admob pair
// whose cache count is 0, and the second entry of fixedA, which has no layout name.
TEST_F(AdsMgrTest, NativeEntriesNeedACacheAPairTheNetworkServesAndALayoutName) {
    AdsMgr& mgr = EngineWith(R"({
      "single": { "enabled": true, "main": [
        { "adsNetwork": "Applovin", "format": "Native", "nativeLayoutType": "FullscreenSingleAds",
          "nativeScriptType": "ForceShowClose", "adUnitIds": ["n"] },
        { "adsNetwork": "Applovin", "format": "Native", "nativeLayoutType": "FullscreenSingleAds",
          "nativeScriptType": "None", "adUnitIds": ["n"] },
        { "adsNetwork": "Admob", "format": "Native", "nativeLayoutType": "FullscreenSingleAds",
          "nativeScriptType": "DelayHiddenClose", "adUnitIds": ["n"] } ] },
      "fixedA": { "enabled": true, "main": [
        { "adsNetwork": "Admob", "format": "Native", "nativeLayoutType": "FixedInScreen", "nativeLayoutName": "home",
          "adUnitIds": ["f"] },
        { "adsNetwork": "Admob", "format": "Native", "nativeLayoutType": "FixedInScreen", "adUnitIds": ["f"] } ] },
      "fixedB": { "enabled": true, "main": [
        { "adsNetwork": "Admob", "format": "Native", "nativeLayoutType": "FixedInScreen", "nativeLayoutName": "home",
          "adUnitIds": ["f"] } ] }
    })");
    // Applovin/ForceShowClose, then one fixed loader per placement.
    ASSERT_EQ(mgr.streams.size(), 3u);
    EXPECT_EQ(mgr.streams[0]->Name(), "Applovin_Native_0");
    // The number in the name runs over the whole list, not per network, so Admob's first loader is
    // 1. The two fixed entries agree in id and layout name and still get separate loaders, unlike
    // the Inter entries of the sharing test.
    EXPECT_EQ(mgr.streams[1]->Name(), "Admob_Native_1");
    EXPECT_EQ(mgr.streams[2]->Name(), "Admob_Native_2");
    EXPECT_TRUE(log.Contains("[AdsMgr] single / Applovin/Native/FullscreenSingleAds/None: Applovin chua ho tro cap "
                             "(NativeLayoutType, NativeScriptType) nay -> bo qua"));
    EXPECT_TRUE(log.Contains("[AdsMgr] single / Admob/Native/FullscreenSingleAds/DelayHiddenClose: cap "
                             "(NativeLayoutType, NativeScriptType) co so cache = 0"));
    // The label ends in "None" because the entry gives no nativeScriptType; a missing value reads
    // as None.
    EXPECT_TRUE(log.Contains("[AdsMgr] fixedA / Admob/Native/FixedInScreen/None: FixedInScreen phai khai "
                             "nativeLayoutName"));
}

// Every failed ShowAds here must run the close action exactly once, whatever the cause: no ad
// loaded, an unknown name or a disabled placement. The running total in `closed` checks this step
// by step.
TEST_F(AdsMgrTest, NothingToShowClosesAtOnceAndOnlyRewardPlacementsToast) {
    AdsMgr& mgr = EngineWith(R"({
      "rewardVideoAll": { "enabled": true, "main": [ { "adsNetwork": "Applovin", "format": "Reward", "adUnitIds": ["r"] } ],
                          "backfill": { "adsNetwork": "Admob", "format": "Reward", "adUnitIds": ["r2"] } },
      "fullscreenInGame": { "enabled": true, "main": [ { "adsNetwork": "Applovin", "format": "Inter", "adUnitIds": ["i"] } ] },
      "disabled": { "enabled": false }
    })");
    int closed = 0;
    EXPECT_FALSE(mgr.ShowAds("rewardVideoAll", [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Contains("[AdsMgr] rewardVideoAll: Applovin/Reward va backfill deu chua co ad"));
    EXPECT_EQ(toasts, std::vector<std::string>{"Video Not Available!"});

    EXPECT_FALSE(mgr.ShowAds("fullscreenInGame", [&] { ++closed; }));
    EXPECT_EQ(closed, 2);
    // Still the one toast from the reward placement: the fullscreen failure added none.
    EXPECT_EQ(toasts.size(), 1u);

    // Unknown names are warned once (letter case counts); disabled ones are logged on each try.
    EXPECT_FALSE(mgr.ShowAds("RewardVideoAll", [&] { ++closed; }));
    EXPECT_FALSE(mgr.IsAdsReady("RewardVideoAll"));
    // One warning for two calls, as ShowAds and IsAdsReady share the memory of names already
    // reported.
    EXPECT_EQ(log.Count("ConfigAds khong co cho dat \"RewardVideoAll\" (ten phan biet hoa thuong)"), 1);
    EXPECT_FALSE(mgr.ShowAds("disabled", [&] { ++closed; }));
    EXPECT_TRUE(log.Contains("[AdsMgr] disabled dang tat trong ConfigAds"));
    // Four failed shows, four closes. The IsAdsReady call in between takes no close action and
    // adds nothing.
    EXPECT_EQ(closed, 4);

    // The backfill serves when the main entry has nothing; the reward reaches the caller.
    Stream(*admob, 0)->ready = true;
    int rewarded = 0;
    EXPECT_TRUE(mgr.ShowAds("rewardVideoAll", [&] { ++closed; }, [&] { ++rewarded; }));
    // The reward is raised before the close, and each must reach its own callback: `rewarded` goes
    // to 1 and `closed` from 4 to 5.
    Stream(*admob, 0)->shows.back()->Reward();
    Stream(*admob, 0)->CloseLast();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 5);
}

// Weights count relative to their sum: 30 and 30 add up to 60, so each entry gets 30/60 = 0.5. In
// "zero" the -5 counts as 0, the sum is 0, and the draw falls back to equal shares.
TEST_F(AdsMgrTest, WeightsDrawInProportionAndWarnOnce) {
    AdsMgr& mgr = EngineWith(R"({
      "p": { "enabled": true, "main": [
        { "adsNetwork": "Applovin", "format": "Inter", "adUnitIds": ["x"], "showPercentage": 30 },
        { "adsNetwork": "Admob", "format": "Inter", "adUnitIds": ["y"], "showPercentage": 30 } ] },
      "zero": { "enabled": true, "main": [
        { "adsNetwork": "Applovin", "format": "Inter", "adUnitIds": ["x"], "showPercentage": 0 },
        { "adsNetwork": "Admob", "format": "Inter", "adUnitIds": ["y"], "showPercentage": -5 } ] }
    })");
    // Both loaders are ready, so the measured share comes from the draw and not from one network
    // lacking an ad.
    Stream(*applovin, 0)->ready = true;
    Stream(*admob, 0)->ready = true;
    // A fixed seed makes the draws repeatable. Over 400 draws at 0.5 the standard deviation is
    // about 0.025, so the tolerance of 0.08 is a little over three of them.
    Engine::Random::InitState(7);
    for (const char* placement : {"p", "zero"}) {
        // Both placements use ids x and y and therefore the same loaders; the shows already made
        // for "p" have to be subtracted before the share of "zero" is taken.
        const size_t before = Stream(*applovin, 0)->shows.size();
        for (int i = 0; i < 400; ++i) ASSERT_TRUE(mgr.ShowAds(placement));
        const double share = static_cast<double>(Stream(*applovin, 0)->shows.size() - before) / 400.0;
        EXPECT_NEAR(share, 0.5, 0.08) << placement;
    }
    // One line after 400 shows: the odd sum is reported once per placement and not on each draw.
    EXPECT_EQ(log.Count("[AdsMgr] p: tong showPercentage cua main = 60 (khong phai 100) -> chia lai theo ti le"), 1);
    EXPECT_EQ(log.Count("[AdsMgr] zero: tong showPercentage cua main = 0"), 1);
}

// Entry order matters to the tests that use this text: Stream() counts per network, so Admob 0 and
// 1 are the enter and pause collapsibles, and Applovin 0 and 1 are the banner and the mrec.
constexpr const char* kCollaps = R"({
  "collapEnterGameplay": { "enabled": true, "main": [ { "adsNetwork": "Admob", "format": "Native",
      "nativeLayoutType": "Collapsible", "adUnitIds": ["c1"] } ] },
  "collapPauseGame": { "enabled": true, "main": [ { "adsNetwork": "Admob", "format": "Native",
      "nativeLayoutType": "Collapsible", "adUnitIds": ["c2"] } ] },
  "bannerAll": { "enabled": true, "main": [ { "adsNetwork": "Applovin", "format": "Banner", "adUnitIds": ["b"] } ] },
  "mrecAll": { "enabled": true, "main": [ { "adsNetwork": "Applovin", "format": "Mrec", "adUnitIds": ["m"] } ] }
})";

// Showing a second collapsible hides the first without a hidden event and without its caller's
// close action. Both are raised only when the ad itself reports a close, as CloseLast does.
TEST_F(AdsMgrTest, OneCollapsibleOnScreenAndOnlyThePlayersCloseRaisesHidden) {
    AdsMgr& mgr = EngineWith(kCollaps);
    std::vector<std::string> events;
    AdsMgr::onCollapShown = [&](const std::string& p) { events.push_back("shown " + p); };
    AdsMgr::onCollapHidden = [&](const std::string& p) { events.push_back("hidden " + p); };
    ScriptedStream* enter = Stream(*admob, 0);
    ScriptedStream* pause = Stream(*admob, 1);
    enter->ready = pause->ready = true;

    EXPECT_TRUE(mgr.ShowAds("collapEnterGameplay", [&] { events.push_back("closed enter"); }));
    // The empty third argument is the reward action; the fourth asks for the overlay, which has to
    // arrive in the loader's show request.
    EXPECT_TRUE(mgr.ShowAds("collapPauseGame", [&] { events.push_back("closed pause"); }, {}, true));
    EXPECT_EQ(enter->hides, 1);
    EXPECT_FALSE(mgr.IsViewShowing("collapEnterGameplay"));
    EXPECT_EQ(mgr.showingCollapPlacement, std::optional<std::string>("collapPauseGame"));
    EXPECT_TRUE(pause->shows.back()->showOverlay);

    pause->CloseLast();
    // The order is part of the check: the static hidden hook runs before the caller's own close
    // action, and no "hidden collapEnterGameplay" appears for the replaced one.
    EXPECT_EQ(events, (std::vector<std::string>{"shown collapEnterGameplay", "shown collapPauseGame",
                                                "hidden collapPauseGame", "closed pause"}));
    EXPECT_FALSE(mgr.showingCollapPlacement);
    EXPECT_FALSE(mgr.IsViewShowing("collapPauseGame"));
    // The hidden one's request stays open: its caller's close action never ran.
    EXPECT_FALSE(enter->shows.back()->closed);
}

// Views have no close of their own when the manager takes them down: neither replacing the banner
// nor HideAllViews runs a close action, so `closed` stays 0 to the end.
TEST_F(AdsMgrTest, ViewsReplaceThemselvesAndOnlyMrecsMove) {
    AdsMgr& mgr = EngineWith(kCollaps);
    ScriptedStream* banner = Stream(*applovin, 0);
    ScriptedStream* mrec = Stream(*applovin, 1);
    banner->ready = mrec->ready = true;
    int closed = 0;
    EXPECT_TRUE(mgr.ShowAds("bannerAll", [&] { ++closed; }));
    EXPECT_TRUE(mgr.ShowAds("bannerAll", [&] { ++closed; }));
    // The second call hides the running banner and then shows anew, hence one hide against two
    // shows on the same loader.
    EXPECT_EQ(banner->hides, 1);
    EXPECT_EQ(banner->shows.size(), 2u);
    EXPECT_TRUE(mgr.IsViewShowing("bannerAll"));
    EXPECT_EQ(closed, 0);

    // Scripted loaders all accept a position; only the placement's registered view is moved.
    mgr.SetMrecPosition("mrecAll", AdViewAlign::BottomCenter);
    // No mrec is showing yet, so the position goes nowhere. It is not kept for later either: after
    // the show below, the loader's list holds Centered alone, without BottomCenter.
    EXPECT_TRUE(mrec->positions.empty());
    EXPECT_TRUE(mgr.ShowAds("mrecAll"));
    mgr.SetMrecPosition("mrecAll", AdViewAlign::Centered);
    EXPECT_EQ(mrec->positions, std::vector<AdViewAlign>{AdViewAlign::Centered});

    mgr.HideAllViews();
    EXPECT_FALSE(mgr.IsViewShowing("bannerAll"));
    EXPECT_FALSE(mgr.IsViewShowing("mrecAll"));
    EXPECT_EQ(closed, 0);
}

// Bounds are applied while loading, so the loaded entries already hold the corrected values: the
// interval of -20 becomes 0 and the refresh time of 2 is raised to 5.
TEST_F(AdsMgrTest, RemoteValuesAreBoundedWhenTheConfigurationLoads) {
    AdsMgr& mgr = EngineWith(R"({
      "p": { "enabled": true, "intervalBetweenAds": -20, "main": [
        { "adsNetwork": "Admob", "format": "Native", "nativeLayoutType": "Collapsible", "adUnitIds": ["c"],
          "timeRefreshNative": 2, "nativeParams": [45, 3, -1] } ],
        "backfill": { "adsNetwork": "Admob", "format": "Native", "nativeLayoutType": "Collapsible",
          "adUnitIds": ["d"], "timeRefreshNative": 0 } }
    })");
    const auto pl = mgr.Config()->GetPlacement("p");
    EXPECT_EQ(pl->intervalBetweenAds, 0);
    EXPECT_EQ(pl->main[0]->timeRefreshNative, 5);
    // Only 45 changes, cut to 30. The 3 is within bounds and the -1 passes through untouched, so
    // negative values survive here, unlike in the interval.
    EXPECT_EQ(pl->main[0]->nativeParams, (std::vector<int32_t>{30, 3, -1}));
    EXPECT_EQ(pl->backfill->timeRefreshNative, 0);  // 0 keeps meaning "the cache's default"
}

// Two steps down: unreadable remote text gives way to the default resource, and when that is
// missing too the result is an empty configuration, never a null one.
TEST_F(AdsMgrTest, BrokenRemoteConfigurationFallsBackToTheDefaultResource) {
    lib = CreateLib([](AdsLib& l) {
        // Without automatic start the test can swap the text loader and the remote text first and
        // then call LoadConfig itself.
        l.autoInit = false;
        l.enterGamePlacement.clear();
    });
    UltilsFuntion::SetTextLoaderForTesting([](std::string_view path) -> std::optional<std::string> {
        if (path == "defaultConfigAds") return std::string(kInterval);
        return std::nullopt;
    });
    UseConfig("{ not json");
    lib->adsMgr->LoadConfig();
    EXPECT_TRUE(log.Contains("[AdsMgr] json ConfigAds cua remote config loi -> dung Resources/defaultConfigAds"));
    ASSERT_TRUE(lib->adsMgr->Config());
    EXPECT_TRUE(lib->adsMgr->Config()->GetPlacement("fullscreenInGame"));

    UltilsFuntion::SetTextLoaderForTesting([](std::string_view) { return std::optional<std::string>(); });
    // A second load replaces the first result. The placement found above is gone, which shows that
    // a failed load does not keep the earlier configuration.
    lib->adsMgr->LoadConfig();
    ASSERT_TRUE(lib->adsMgr->Config());
    EXPECT_TRUE(lib->adsMgr->Config()->placements.empty());
}

TEST_F(AdsMgrTest, AdmobStartsOnceWhenApplovinIsReadyOrAfterFiveSeconds) {
    // Applovin ready at 1 s: Admob then, and the timer's late run does nothing.
    AdsMgr& mgr = EngineWith(kInterval);
    // Applovin starts at time 0 and Admob is held back until one of two triggers: Applovin
    // reporting ready, or the five-second timer.
    EXPECT_EQ(applovin->initTimes, std::vector<double>{0.0});
    EXPECT_TRUE(admob->initTimes.empty());
    RunUntil(1.0);
    applovin->Ready();
    EXPECT_EQ(admob->initTimes, std::vector<double>{1.0});
    // Loading begins when the network reports ready, not when its loader is built.
    EXPECT_EQ(Stream(*applovin, 0)->loadStarts, 1);
    // Runs past the 5 s mark so that the timer has had its chance; the count of one below shows it
    // did not start Admob again.
    RunUntil(6.0);
    EXPECT_EQ(admob->initTimes.size(), 1u);
    EXPECT_TRUE(mgr.isAdmobInitCalled);
}

TEST_F(AdsMgrTest, AdmobNativeLoadersStartThroughTheirBridge) {
    // Records instead of acting: WhenInited only queues, so the test decides when the bridge
    // counts as initialised, and Init keeps each mask it was given.
    struct Bridge : NativeBridge {
        std::vector<std::function<void()>> queued;
        std::vector<int> inits;
        void WhenInited(std::function<void()> a) override { queued.push_back(std::move(a)); }
        void Init(int mask) override { inits.push_back(mask); }
        bool IsShowingFullScreen() const override { return false; }
    };
    auto bridge = std::make_shared<Bridge>();
    NativeBridge::Admob() = bridge;
    EngineWith(kCollaps);
    admob->Ready();
    EXPECT_EQ(Stream(*admob, 0)->loadStarts, 0);  // not through the adapter
    RunUntil(5.0);                                // Applovin never ready: Admob after 5 s
    EXPECT_EQ(admob->initTimes, std::vector<double>{5.0});
    EXPECT_EQ(bridge->inits, std::vector<int>{15});
    // One queued action for each of the two collapsible loaders. Their loads start when these
    // actions run, not when Admob or the bridge is told to initialise.
    ASSERT_EQ(bridge->queued.size(), 2u);
    for (auto& a : bridge->queued) a();
    EXPECT_EQ(Stream(*admob, 0)->loadStarts, 1);
    EXPECT_EQ(Stream(*admob, 1)->loadStarts, 1);
}

} // namespace

namespace {

class ShippedAdsContentTest : public AdsLibFixture {};

// The shipped default configuration and cache table, read through the resource loader, build
// every placement the game and the library use without one configuration error.
TEST_F(ShippedAdsContentTest, DefaultPlacementsBuildCleanlyOnBothNetworks) {
    UltilsFuntion::SetTextLoaderForTesting(nullptr);
    // Has to follow the line above: the table is read through the text loader, so reloading it
    // earlier could still pick up a test's replacement text.
    NativeCacheTable::Reload();
    const std::string text = ConfigAds::LoadDefaultJson();
    ASSERT_FALSE(text.empty());
    admob->refused = {AdsFormat::Mrec};
    lib = CreateLib([](AdsLib& l) {
        l.autoInit = false;
        l.enterGamePlacement.clear();
    });
    UseConfig(text);
    // Cleared right before InitAds, so that the error check sees the lines of the build and not
    // those of the setup.
    log.Clear();
    lib->adsMgr->InitAds();
    for (const auto& line : log.Lines()) EXPECT_NE(line.type, Engine::LogType::Error) << line.text;

    std::set<AdsNetwork> networks;
    for (const char* name : {"bannerAll", "mrecAll", "fullscreenInGame", "rewardVideoAll", "collapPauseGame",
                             "collapEnterGameplay", "fullscreenEnterGame", "fullscreenReturnGame"}) {
        auto pl = lib->adsMgr->Config()->GetPlacement(name);
        ASSERT_TRUE(pl) << name;
        EXPECT_TRUE(pl->enabled) << name;
        EXPECT_TRUE(lib->adsMgr->CanEverShow(name));
        std::vector<std::shared_ptr<ConfigAdsDetail>> entries = pl->main;
        entries.push_back(pl->backfill);
        for (const auto& d : entries) {
            // A placement without a backfill has put a null pointer at the end of the list.
            if (!d) continue;
            networks.insert(d->adsNetwork);
            // An entry skipped during the build has no key in the map. As Admob refuses Mrec here,
            // an Admob Mrec entry in one of these placements would fail at this point.
            EXPECT_TRUE(lib->adsMgr->streamByDetail.count(d.get())) << name << " " << d->ToString();
            for (const auto& id : *d->adUnitIds) {
                // rfind with position 0 is a starts-with test: an id has to begin with one of the
                // two prefixes to pass.
                EXPECT_TRUE(id.rfind("PLACEHOLDER_", 0) == 0 || id.rfind("ca-app-pub-0000000000000000/", 0) == 0) << id;
            }
        }
    }
    EXPECT_EQ(networks.size(), 2u);
}

} // namespace
