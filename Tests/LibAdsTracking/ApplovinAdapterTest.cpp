/*
 * Drives the Applovin adapter through the ad manager against a simulated ad network, then checks
 * what reached that network, the log and the ad screen. Entry and Placement build the JSON
 * configuration that EngineWith starts the manager from, and RunUntil and Frame move time on so
 * that loads, refreshes and closes can arrive. Simulated network settings are edited and applied
 * before EngineWith, so that the first loads already meet them. The Mrec tests add a fixed screen
 * on which 3 pixels make one dp.
 */
#include "AdNetworkFixture.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"

using namespace LibAds;
using Engine::SimulatedAdFormat;

namespace {

// The ids go into the array as they are, so the caller supplies quotes and commas: the text "a",
// "b" becomes ["a", "b"]. Nothing is escaped.
std::string Entry(const std::string& format, const std::string& ids) {
    return R"({"adsNetwork": "Applovin", "format": ")" + format + R"(", "adUnitIds": [)" + ids +
           R"(], "showPercentage": 100})";
}

// Gives one member without outer braces; callers join several with commas and wrap them in { }.
std::string Placement(const std::string& name, const std::string& entry) {
    return R"(")" + name + R"(": {"enabled": true, "intervalBetweenAds": 0, "main": [)" + entry + "]}";
}

} // namespace

class ApplovinAdapterTest : public AdNetworkFixture {};

// A fullscreen layout needs a script other than None, and a script without a layout is not enough.
// Collapsible passes even with no script.
TEST_F(ApplovinAdapterTest, NativeSupportFollowsLayoutAndScript) {
    EXPECT_FALSE(Applovin::SupportsNative(NativeLayoutType::FullscreenSingleAds, NativeScriptType::None));
    EXPECT_FALSE(Applovin::SupportsNative(NativeLayoutType::FullscreenSplitAds, NativeScriptType::None));
    EXPECT_FALSE(Applovin::SupportsNative(NativeLayoutType::None, NativeScriptType::TwoStep));
    EXPECT_TRUE(Applovin::SupportsNative(NativeLayoutType::Collapsible, NativeScriptType::None));
    EXPECT_TRUE(Applovin::SupportsNative(NativeLayoutType::FixedInScreen, NativeScriptType::TwoStep));
    for (auto s : {NativeScriptType::ForceShowClose, NativeScriptType::DelayForceShowClose,
                   NativeScriptType::DelayHiddenClose, NativeScriptType::TwoStep}) {
        EXPECT_TRUE(Applovin::SupportsNative(NativeLayoutType::FullscreenSplitAds, s));
    }
    for (auto f : {AdsFormat::Banner, AdsFormat::AppOpen, AdsFormat::Inter, AdsFormat::Reward, AdsFormat::Native,
                   AdsFormat::Mrec}) {
        EXPECT_TRUE(Applovin::Supports(f));
    }
}

TEST_F(ApplovinAdapterTest, WaterfallIdsTurnOffTheNetworksOwnRetries) {
    applovinSettings.Edit("a").fillRatio = 0;  // so that b is loaded too
    applovinSettings.Edit("d").fillRatio = 0;
    ApplySettings();
    // Three cases in one run: an Inter list of two ids, an Inter list of one, and an AppOpen list
    // of two.
    AdsMgr& mgr = EngineWith("{" + Placement("i1", Entry("Inter", R"("a", "b")")) + "," +
                             Placement("i2", Entry("Inter", R"("c")")) + "," +
                             Placement("open", Entry("AppOpen", R"("d", "e")")) + "}");
    (void)mgr;
    // Only the Inter pair is in the global parameter. The AppOpen pair d, e is left out, although
    // its loads carry the per-load flag checked below.
    EXPECT_EQ(MaxNet().ExtraParameter("disable_b2b_ad_unit_ids"), "a,b");
    EXPECT_EQ(log.Count("[Applovin] disable_b2b_ad_unit_ids = a,b"), 1);
    RunUntil(3);
    std::map<std::string, bool> noRetries;
    // A later load of the same id overwrites its flag, so the map holds the last one. Comparing
    // the whole map also shows that no other id was loaded.
    for (const auto& l : MaxNet().loads()) noRetries[l.adUnitId] = l.autoRetriesDisabled;
    EXPECT_EQ(noRetries, (std::map<std::string, bool>{{"a", true}, {"b", true}, {"c", false}, {"d", true}, {"e", true}}));
}

TEST_F(ApplovinAdapterTest, NoWaterfallSetsNoGlobalParameter) {
    // The AppOpen list has two ids but does not count towards the global parameter, and the Inter
    // list has only one.
    EngineWith("{" + Placement("i", Entry("Inter", R"("c")")) + "," + Placement("open", Entry("AppOpen", R"("d", "e")")) +
               "}");
    EXPECT_EQ(MaxNet().ExtraParameter("disable_b2b_ad_unit_ids"), "");
    EXPECT_FALSE(log.Contains("disable_b2b_ad_unit_ids ="));
}

TEST_F(ApplovinAdapterTest, SingleIdFailureIsRetriedByTheNetworkBeforeTheWaterfallHears) {
    // Two retries give c three attempts, ending at about 1.0, 1.5 and 2.0 s. The checkpoint at 1.6
    // s falls between the second and third, and the one at 2.6 s after the last. Since a belongs
    // to a list of two, its first failure at 1.0 s is reported at once.
    applovinSettings.sdkAutoRetries = 2;
    applovinSettings.Edit("c").fillRatio = 0;
    applovinSettings.Edit("a").fillRatio = 0;
    ApplySettings();
    EngineWith("{" + Placement("i1", Entry("Inter", R"("a", "b")")) + "," + Placement("i2", Entry("Inter", R"("c")")) +
               "}");
    // Start at 0.5 s; each answer takes 0.5 s.
    RunUntil(1.6, 0.1);
    EXPECT_TRUE(log.Contains("load fail a : NO_FILL"));
    EXPECT_FALSE(log.Contains("load fail c : NO_FILL"));
    RunUntil(2.6, 0.1);
    EXPECT_TRUE(log.Contains("load fail c : NO_FILL"));
}

TEST_F(ApplovinAdapterTest, EventsOfAnIdListedTwiceReachBothStreamsInListOrder) {
    // Both placements name x, so one load event from the network has to be passed to two streams.
    AdsMgr& mgr = EngineWith("{" + Placement("p1", Entry("Inter", R"("x")")) + "," +
                             Placement("p2", Entry("Inter", R"("x", "y")")) + "}");
    RunUntil(2);
    const int first = LogIndex("[Applovin_Inter_0] loaded x");
    const int second = LogIndex("[Applovin_Inter_1] loaded x");
    // A negative index would let the order check below succeed without the first stream having
    // logged anything.
    ASSERT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_TRUE(mgr.IsAdsReady("p1"));
    EXPECT_TRUE(mgr.IsAdsReady("p2"));

    // Showing through one stream: the hidden event closes that show and reloads both.
    int closed = 0;
    ASSERT_TRUE(mgr.ShowAds("p1", [&] { ++closed; }));
    Frame();
    // Six seconds let the close countdown run out; the ad stays on screen until it is closed by
    // hand.
    RunUntil(Now() + 6);
    EXPECT_TRUE(Engine::SimulatedAdScreen::IsFullscreenShowing());
    EXPECT_EQ(Engine::SimulatedAdScreen::CountdownLeft(), 0.0);
    ASSERT_TRUE(Engine::SimulatedAdScreen::PressClose());
    Frame();
    EXPECT_EQ(closed, 1);
    // One load at the start and one reload after the close. The searched text ends in "load x", so
    // the "loaded x" lines are not counted.
    EXPECT_EQ(log.Count("[Applovin_Inter_0] load x"), 2);
    EXPECT_EQ(log.Count("[Applovin_Inter_1] load x"), 2);
}

TEST_F(ApplovinAdapterTest, BannerIsReadyOnlyOnceAnAdHasLoaded) {
    // With a latency of 3 s the banner view already exists at 1 s but has no ad yet, and by 4 s it
    // has one.
    applovinSettings.Edit("ban").loadLatencySeconds = 3;
    ApplySettings();
    AdsMgr& mgr = EngineWith("{" + Placement("bannerAll", Entry("Banner", R"("ban", "b2", "b3")")) + "}");
    // Three ids are configured and the first is used, which leaves 2 to report as skipped.
    EXPECT_TRUE(log.Contains("[Applovin_Banner_0] banner chi dung id dau tien, bo qua 2 id con lai"));
    RunUntil(1);
    // The flag picks the kind of view: false for a banner here, true for an MREC in the tests
    // further down.
    ASSERT_TRUE(MaxNet().IsViewCreated(false, "ban"));
    EXPECT_FALSE(MaxNet().IsViewCreated(false, "b2"));
    EXPECT_EQ(MaxNet().BannerBackground("ban"), Engine::Color(0, 0, 0, 1));
    EXPECT_FALSE(mgr.IsAdsReady("bannerAll"));
    EXPECT_FALSE(mgr.ShowAds("bannerAll"));
    RunUntil(4);
    EXPECT_TRUE(log.Contains("[Applovin] banner loaded ban"));
    EXPECT_TRUE(mgr.IsAdsReady("bannerAll"));
    // Loading makes the banner ready but does not reveal it; visibility follows ShowAds and
    // HideAds.
    EXPECT_FALSE(MaxNet().IsViewVisible(false, "ban"));
    ASSERT_TRUE(mgr.ShowAds("bannerAll"));
    EXPECT_TRUE(MaxNet().IsViewVisible(false, "ban"));
    mgr.HideAds("bannerAll");
    EXPECT_FALSE(MaxNet().IsViewVisible(false, "ban"));
}

TEST_F(ApplovinAdapterTest, ViewClicksSetTheLeaveCauseAndFailuresAreOnlyLogged) {
    // Without fill the MREC load fails, which must leave a log line and a placement that is not
    // ready, while the banner beside it still works.
    applovinSettings.Edit("m").fillRatio = 0;
    ApplySettings();
    AdsMgr& mgr = EngineWith("{" + Placement("bannerAll", Entry("Banner", R"("ban")")) + "," +
                             Placement("mrecAll", Entry("Mrec", R"("m")")) + "}");
    RunUntil(2);
    EXPECT_TRUE(log.Contains("[Applovin] mrec load fail m : NO_FILL"));
    EXPECT_FALSE(mgr.IsAdsReady("mrecAll"));
    ASSERT_TRUE(mgr.ShowAds("bannerAll"));
    Frame();
    ASSERT_TRUE(Engine::SimulatedAdScreen::ClickView(MaxNet().ScreenView(false, "ban")));
    EXPECT_EQ(AdsLibVariables::causeLeaveGame.load(), CauseLeaveGame::ShowAds);
    // The shown banner's impression reached both revenue records.
    EXPECT_EQ(Engine::AttributionService::RecordedForTesting().size(), 1u);
}

class ApplovinMrecTest : public ApplovinAdapterTest {
protected:
    // The base set-up runs first, then the screen is fixed: 1080 x 2340 px at 480 dpi is 360 x 780
    // dp. The 5 s refresh is short enough for one to happen within the 9 s that the placement test
    // runs.
    void SetUp() override {
        ApplovinAdapterTest::SetUp();
        Engine::Screen::SetSize(1080, 2340);
        Engine::Screen::SetDpi(480);
        applovinSettings.viewRefreshSeconds = 5;
        ApplySettings();
    }
};

TEST_F(ApplovinMrecTest, BannerHeightIsFiftyDp) {
    // One dp is 480 / 160 = 3 px, so 50 dp make 150 px.
    EXPECT_FLOAT_EQ(Applovin::GetBannerHeight(), 150.0f);
    EngineWith("{}");
    EXPECT_FLOAT_EQ(lib->GetBannerHeight(), 150.0f);
}

TEST_F(ApplovinMrecTest, CentredOnTheSafeAreaTheMrecSitsAt30By265Dp) {
    // The MREC is 300 x 250 dp on a screen of 360 x 780 dp: (360 - 300) / 2 = 30 from the left and
    // (780 - 250) / 2 = 265 from the top.
    EXPECT_EQ(MaxMrecStream::TopLeftDp(0.5f, 0.5f, 1080, 2340, 480), glm::vec2(30, 265));
    AdsMgr& mgr = EngineWith("{" + Placement("mrecAll", Entry("Mrec", R"("m", "m2")")) + "}");
    EXPECT_TRUE(log.Contains("[Applovin_Mrec_0] MREC chi dung id dau tien, bo qua 1 id con lai"));
    RunUntil(2);
    ASSERT_TRUE(mgr.IsAdsReady("mrecAll"));
    EXPECT_FALSE(MaxNet().IsViewVisible(true, "m"));  // loaded while not showing: hidden
    RunUntil(9);                                      // and again after a refresh
    EXPECT_FALSE(MaxNet().IsViewVisible(true, "m"));
    ASSERT_TRUE(mgr.ShowAds("mrecAll"));
    EXPECT_TRUE(MaxNet().IsViewVisible(true, "m"));

    mgr.SetMrecPosition("mrecAll", AdViewAlign::TopLeft);
    EXPECT_EQ(MaxNet().MrecTopLeftDp("m"), glm::vec2(0, 0));
    // A rectangle centred on the screen, in screen pixels.
    mgr.SetMrecPosition("mrecAll", Engine::Rect(340, 970, 400, 400));
    // The rectangle's centre is (340 + 200, 970 + 200) = (540, 1170), which is the screen's
    // centre. The MREC keeps its own size and is centred on that point, whatever the size of the
    // rectangle.
    EXPECT_EQ(MaxNet().MrecTopLeftDp("m"), glm::vec2(30, 265));
    // The placeholder covers 300 x 250 dp there: 900 x 750 px, its top 265 dp below the top.
    const Engine::Rect px = Engine::SimulatedAdScreen::ViewRectPixels(MaxNet().ScreenView(true, "m"));
    // Screen rectangles count y from the bottom, so the 795 px above the view (265 x 3) and its
    // height of 750 are taken from 2340.
    EXPECT_EQ(px, Engine::Rect(90, 2340 - 795 - 750, 900, 750));

    mgr.SetMrecPosition("mrecAll", AdViewAlign::BottomRight);
    // The far corner is the screen less the view: 360 - 300 = 60 and 780 - 250 = 530.
    EXPECT_EQ(MaxNet().MrecTopLeftDp("m"), glm::vec2(60, 530));

    // A layout rectangle at the centre of its parent.
    auto* parent = Engine::GameObject::Create("panel");
    auto* parentRect = parent->AddComponent<Engine::RectTransform>();
    parentRect->SetSizeDelta({1080, 2340});
    auto* child = Engine::GameObject::Create("slot", parent->transform())->AddComponent<Engine::RectTransform>();
    // Both anchors at one half put the child on its parent's centre, and the parent is as large as
    // the screen, so the centred position is expected again.
    child->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The streams are held by a base type, and positioning by layout rectangle is called on the
    // MREC stream itself.
    auto* mrec = dynamic_cast<MaxMrecStream*>(mgr.streams.at(0).get());
    ASSERT_NE(mrec, nullptr);
    mrec->SetPosition(child);
    EXPECT_EQ(MaxNet().MrecTopLeftDp("m"), glm::vec2(30, 265));
    // The cast gives the null its RectTransform pointer type. A null target must leave the view
    // where it was.
    mrec->SetPosition(static_cast<const Engine::RectTransform*>(nullptr));
    mrec->SetPosition(parentRect);  // no parent: nothing moves
    EXPECT_EQ(MaxNet().MrecTopLeftDp("m"), glm::vec2(30, 265));
}
