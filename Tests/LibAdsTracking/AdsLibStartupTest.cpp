/*
 * Checks when the library initialises, when the splash and the enter-game step end, and when a
 * return to the game shows an ad. Start-up tests script the network, the remote values or the
 * configuration, create the front object and step virtual time while event handlers note the
 * moment of each step. Streams can be fetched only after the frame that initialises the ads, since
 * they do not exist earlier. The return tests first run past start-up, then switch the focus off
 * and on and count the shows frame by frame.
 */
#include "Tests/LibAdsTracking/AdsLibFixture.h"

#include "LibAdsTracking/Scripts/Core/TimeMgr.h"

using namespace LibAds;

namespace {

// The tests rely on the order of the streams this yields: Applovin has the main entry at 0, Admob
// has the backfill at 0 and the return ad at 1. Reordering or adding entries shifts those indexes.
constexpr const char* kEnterGame = R"({
  "fullscreenEnterGame": { "enabled": true,
    "main": [ { "adsNetwork": "Applovin", "format": "Inter", "adUnitIds": ["e1"] } ],
    "backfill": { "adsNetwork": "Admob", "format": "AppOpen", "adUnitIds": ["e2"] } },
  "fullscreenReturnGame": { "enabled": true,
    "main": [ { "adsNetwork": "Admob", "format": "AppOpen", "adUnitIds": ["r1"] } ] }
})";

class AdsLibStartupTest : public AdsLibFixture {
protected:
    // Records when (real time) the splash and the enter-game step end, and the line logged last.
    void Watch() {
        AdsLib::OnSplashFinished.Add([this] {
            splashAt = Now();
            // Read inside the handler, so it proves that the reason was logged before the event
            // fired and not merely at some point.
            const auto texts = log.Texts();
            lastLineAtSplash = texts.empty() ? std::string() : texts.back();
        });
        AdsLib::OnEnterGameAdDone.Add([this] { enterDoneAt = Now(); });
        AdsLib::OnInitedAds.Add([this] { initedAt = Now(); });
    }
    // -1 means the event has not fired; 0 would be a possible time.
    double splashAt = -1, enterDoneAt = -1, initedAt = -1;
    std::string lastLineAtSplash;
};

TEST_F(AdsLibStartupTest, OfflineTheSplashEndsWhenTheDefaultWaitRunsOut) {
    Engine::NetworkReachability::SetReachable(false);
    Watch();
    lib = CreateLib();
    EXPECT_EQ(TimeMgr::markTimeEnterGame, 0.0f);
    int closed = 0;
    // A show that cannot happen returns false but still runs the close callback once, so a caller
    // waiting for it is not left hanging.
    EXPECT_FALSE(lib->ShowAds("fullscreenInGame", [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(lib->IsAdsReady("fullscreenInGame"));

    // Steps of 0.125 add up without rounding: 63 of them give 7.875 and the next gives exactly 8,
    // which allows the exact comparisons below.
    RunUntil(7.875, 0.125);
    EXPECT_FALSE(lib->IsSplashFinished());
    Frame(0.125);
    EXPECT_EQ(splashAt, 8.0);
    EXPECT_EQ(lastLineAtSplash, "[AdsLib] qua 8s ads chua init xong -> vao game, khong show fullscreenEnterGame");
    EXPECT_EQ(enterDoneAt, 8.0);
    // Twelve more seconds show that the timeout is reported once and that, offline, no network
    // start is attempted.
    RunUntil(20.0);
    EXPECT_FALSE(lib->IsInited());
    EXPECT_EQ(applovin->initTimes.size(), 0u);
    EXPECT_EQ(log.Count("ads chua init xong"), 1);
}

TEST_F(AdsLibStartupTest, ARemoteWaitOfZeroFromAnEarlierRunEndsTheSplashOnFrameOne) {
    // Plays a value kept from an earlier run. The fetch never completes, so the zero can come only
    // from this store.
    std::ofstream(dir_ / "store.json") << R"({"values": {"TimeWaitShowSplash": "0"}})";
    ScriptRemote([](auto& s) { s.fetchOutcome = Engine::RemoteConfigOutcome::NeverComplete; });
    Watch();
    int frameAtSplash = -1, frames = 0;
    // Creation happens while `frames` is 0, so the expected 1 also rules out a splash that ends
    // during activation.
    AdsLib::OnSplashFinished.Add([&] { frameAtSplash = frames; });
    lib = CreateLib();
    for (frames = 1; frames <= 3; ++frames) Frame(1.0 / 60.0);
    EXPECT_EQ(frameAtSplash, 1);
    EXPECT_FALSE(lib->IsInited());
    EXPECT_TRUE(log.Contains("[AdsLib] qua 0s ads chua init xong -> vao game"));
}

TEST_F(AdsLibStartupTest, SplashWaitOutsideItsBoundsFallsBackToEightSeconds) {
    // Both bounds are inclusive: "0" and "30" are kept, "30.5" and "-1" are not. "1e9" and "nan"
    // cover text that reads as a number but is no usable wait.
    const std::vector<std::pair<std::string, float>> cases{
        {"", 8.0f}, {"abc", 8.0f}, {"-1", 8.0f}, {"30.5", 8.0f}, {"1e9", 8.0f},
        {"nan", 8.0f}, {"0", 0.0f}, {"30", 30.0f}, {"12.5", 12.5f}};
    for (const auto& [text, expected] : cases) {
        Engine::RemoteConfigService::Instance().SetDefaults({{"TimeWaitShowSplash", text}});
        EXPECT_EQ(AdsLib::ReadTimeWaitShowSplash(), expected) << "'" << text << "'";
    }
}

TEST_F(AdsLibStartupTest, LateNetworkAndAFetchThatNeverEnds) {
    Engine::NetworkReachability::SetReachable(false);
    ScriptRemote([](auto& s) { s.fetchOutcome = Engine::RemoteConfigOutcome::NeverComplete; });
    Watch();
    lib = CreateLib();
    UseConfig(kEnterGame);
    RunUntil(2.5);
    Engine::NetworkReachability::SetReachable(true);
    // The fetch gets five seconds from here, so giving up is due at 3 + 5 = 8 s and not at 7.5 s.
    Frame();  // 3 s: consent request and fetch start
    EXPECT_TRUE(Engine::ConsentService::Instance().lastRequestParameters().has_value());
    RunUntil(7.5);
    EXPECT_FALSE(log.Contains("[RemoteConfigMgr] fetch remote config"));
    Frame();  // 8 s
    EXPECT_TRUE(log.Contains("[RemoteConfigMgr] fetch remote config that bai/qua 5s -> phien nay dung gia tri cu"));
    EXPECT_FALSE(log.Contains("remote config da activate"));
    EXPECT_NEAR(initedAt, 8.0, 1e-9);
    // Initialisation goes ahead with the old values in the same frame in which the fetch is given
    // up.
    EXPECT_EQ(applovin->initTimes, std::vector<double>{8.0});
    RunUntil(12.5);
    EXPECT_TRUE(admob->initTimes.empty());
    // Applovin never reports Ready, and Admob is started five seconds after it: 8 + 5 = 13.
    Frame();
    EXPECT_EQ(admob->initTimes, std::vector<double>{13.0});
}

TEST_F(AdsLibStartupTest, TheEnterGameAdEndsTheSplashBeforeItShowsAndTheStepWhenItCloses) {
    ServeRemote(R"({"Other": 1})");
    // The first frame is at 0.5 s, and 0.5 + 1.5 gives the 2.0 s at which initialisation is
    // expected.
    ScriptRemote([](auto& s) { s.fetchDelaySeconds = 1.5; });
    Watch();
    lib = CreateLib();
    UseConfig(kEnterGame);
    RunUntil(2.0);
    EXPECT_NEAR(initedAt, 2.0, 1e-9);
    EXPECT_TRUE(log.Contains("[RemoteConfigMgr] remote config da activate"));
    ScriptedStream* main = Stream(*applovin, 0);
    // Starts at -1 so that a handler that never ran cannot pass for one that saw zero shows.
    double showSeenAtSplash = -1;
    AdsLib::OnSplashFinished.Add([&] { showSeenAtSplash = static_cast<double>(main->shows.size()); });
    RunUntil(3.5);
    // Set after the 3.5 s frame, so the library first notices it at 4 s, well within the
    // eight-second wait.
    main->ready = true;
    Frame();  // 4 s
    EXPECT_NEAR(splashAt, 4.0, 1e-9);
    EXPECT_EQ(showSeenAtSplash, 0.0);
    ASSERT_EQ(main->shows.size(), 1u);
    EXPECT_FALSE(lib->IsEnterGameAdDone());
    RunUntil(6.0);
    // Closing runs the callback at once, so the step ends at 6.0 without another frame.
    main->CloseLast();
    EXPECT_NEAR(enterDoneAt, 6.0, 1e-9);
    EXPECT_TRUE(log.Contains("[AdsLib] quang cao mo game fullscreenEnterGame da dong"));
}

TEST_F(AdsLibStartupTest, AfterTheWaitOnlyTheBackfillIsTried) {
    Watch();
    lib = CreateLib();
    UseConfig(kEnterGame);
    Frame();
    ASSERT_TRUE(lib->IsInited());
    // Ready from 0.5 s on, yet it must stay unused until the wait ends, because until then only
    // the main entry may show.
    Stream(*admob, 0)->ready = true;  // the backfill, not the main entry
    RunUntil(7.5);
    EXPECT_FALSE(lib->IsSplashFinished());
    Frame();
    EXPECT_TRUE(log.Contains("[AdsLib] qua 8s main cua fullscreenEnterGame chua co -> thu backfill"));
    EXPECT_NEAR(splashAt, 8.0, 1e-9);
    EXPECT_EQ(Stream(*admob, 0)->shows.size(), 1u);
}

TEST_F(AdsLibStartupTest, AnEnterGamePlacementThatCannotShowEndsTheSplashOnceInited) {
    Watch();
    lib = CreateLib();
    UseConfig(R"({ "fullscreenEnterGame": { "enabled": false } })");
    // Two frames reach 1 s, so the step ends because the placement is disabled and not because the
    // eight seconds ran out.
    Frame();
    Frame();
    EXPECT_TRUE(lib->IsInited());
    EXPECT_TRUE(lib->IsEnterGameAdDone());
    EXPECT_TRUE(log.Contains("[AdsLib] fullscreenEnterGame khong the show trong phien nay -> vao game"));
}

TEST_F(AdsLibStartupTest, WithoutAdaptersTheLibraryInitialisesNeverFillsAndTheSplashWaits) {
    // Undoes the registration made in SetUp. The placement stays enabled but has no stream, so
    // unlike a disabled one it uses up the whole wait.
    AdsMgr::ClearAdapterFactories();
    Watch();
    lib = CreateLib();
    UseConfig(kEnterGame);
    RunUntil(7.5);
    EXPECT_TRUE(lib->IsInited());
    EXPECT_TRUE(lib->adsMgr->streams.empty());
    EXPECT_FALSE(lib->IsSplashFinished());
    Frame();
    EXPECT_NEAR(splashAt, 8.0, 1e-9);
    EXPECT_TRUE(log.Contains("[AdsLib] fullscreenEnterGame khong co quang cao nao -> vao game"));
    int closed = 0;
    EXPECT_FALSE(lib->ShowAds("fullscreenEnterGame", [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsLibStartupTest, InitManualTwiceInitialisesOnce) {
    lib = CreateLib([](AdsLib& l) { l.autoInit = false; });
    UseConfig(kEnterGame);
    Frame();
    EXPECT_FALSE(lib->IsInited());
    // Two calls before any frame cover a start still under way; the call at 2 s covers one already
    // finished. One Init, one stream and one log line show that neither repeats the work.
    lib->InitManual();
    lib->InitManual();
    RunUntil(2.0);
    lib->InitManual();
    RunUntil(4.0);
    EXPECT_TRUE(lib->IsInited());
    EXPECT_EQ(applovin->initTimes.size(), 1u);
    EXPECT_EQ(applovin->created.size(), 1u);
    EXPECT_EQ(log.Count("[AdsMgr] luong Applovin_Inter_0"), 1);
}

TEST_F(AdsLibStartupTest, ASecondFrontObjectRemovesItself) {
    lib = CreateLib();
    // The second object is destroyed during the test, so it is held by a reference that can report
    // this; a plain pointer would dangle.
    Engine::ObjectRef<AdsLib> second(CreateLib());
    Frame();
    EXPECT_EQ(AdsLib::instance, lib);
    EXPECT_FALSE(second.IsAlive());
}

class ReturnGameTest : public AdsLibFixture {
protected:
    void SetUp() override {
        AdsLibFixture::SetUp();
        // Without an enter-game placement that step ends by itself, so the return ad is the only
        // one these tests can cause.
        lib = CreateLib([](AdsLib& l) { l.enterGamePlacement.clear(); });
        UseConfig(kEnterGame);
        Frame();
        Frame();
        ASSERT_TRUE(lib->IsInited());
        ASSERT_TRUE(lib->IsEnterGameAdDone());
        // Index 1 is the return ad, after the enter-game backfill. It stays ready for the whole
        // test, so a missing show means that the library held it back.
        ret = Stream(*admob, 1);
        ret->ready = true;
    }
    static void Resume() {
        // Focus has to be lost first, or the second call would be no return to the game.
        Engine::ApplicationFocus::SetFocus(false);
        Engine::ApplicationFocus::SetFocus(true);
    }
    ScriptedStream* ret = nullptr;
};

TEST_F(ReturnGameTest, AResumeAfterAFullScreenAdShowsNothingAndTheNextOneShows) {
    AdsLibVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
    Resume();
    Frame();
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::ShowAds);  // checked after two frames
    Frame();
    EXPECT_TRUE(ret->shows.empty());
    // The check uses up the cause, so one full-screen ad excuses one return and the next Resume is
    // free to show.
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::None);
    EXPECT_TRUE(log.Contains("[AdsLib] quay lai game (roi game vi ShowAds) -> khong show fullscreenReturnGame"));

    Resume();
    Frame();
    Frame();
    EXPECT_EQ(ret->shows.size(), 1u);
    // No routine is left once the check has run.
    EXPECT_FALSE(lib->returnGameRoutine());
}

TEST_F(ReturnGameTest, TwoResumesWithinTwoFramesMakeOneCheck) {
    Resume();
    Frame();
    // Restarts the wait: two frames after the first Resume nothing has shown, and the ad comes in
    // the third frame, two after this call.
    Resume();
    Frame();
    EXPECT_TRUE(ret->shows.empty());
    Frame();
    EXPECT_EQ(ret->shows.size(), 1u);
    // The stream is still ready, so a leftover second check would show up here as another entry.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(ret->shows.size(), 1u);
}

TEST_F(ReturnGameTest, AFullScreenNativeOnScreenSuppressesTheReturnAd) {
    // The start-up calls do nothing, so the bridge's only effect is to claim that a full-screen
    // native is showing.
    struct Bridge : NativeBridge {
        void WhenInited(std::function<void()>) override {}
        void Init(int) override {}
        bool IsShowingFullScreen() const override { return true; }
    };
    // Set on Applovin although the return ad is Admob's: a native ad of either network must hold
    // it back.
    NativeBridge::Applovin() = std::make_shared<Bridge>();
    Resume();
    Frame();
    Frame();
    EXPECT_TRUE(ret->shows.empty());
}

} // namespace
