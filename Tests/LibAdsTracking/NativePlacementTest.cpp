/*
 * Runs a collapsible ad placement through the whole chain: JSON config, ads manager, the Admob and
 * Applovin native bridges, and the simulated modules behind them. Both tests make the Admob main
 * entry unusable, one by never filling it and one by a show that cannot start, and expect the
 * Applovin backfill to appear instead. A test first edits the module settings or the config, then
 * starts the modules, then builds the manager and runs the clock until loads have answered. The
 * bridges, modules and callbacks are global, so they are all reset after each test.
 */
#include "AdNetworkFixture.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"
#include "Engine/Services/ApplicationFocus.h"
#include "Engine/Services/JavaBridge.h"
#include "Engine/Services/SceneMessages.h"
#include "Engine/Services/SimulatedNativeAds.h"
#include "Engine/Services/SimulatedNativeScreen.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/MaxNative.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "LibAdsTracking/Scripts/Core/NativeCacheTable.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

using namespace LibAds;
using Engine::SimulatedNativeAds;
using Engine::SimulatedNativeScreen;

namespace {

// The entries differ only in network and ad unit, so the unit or module seen on screen tells which
// of them was used.
constexpr const char* kCollap = R"({
  "collapEnterGameplay": {"enabled": true, "intervalBetweenAds": 0,
    "main": [{"adsNetwork": "Admob", "format": "Native", "nativeLayoutType": "Collapsible",
              "adUnitIds": ["gad-collap"], "showPercentage": 100}],
    "backfill": {"adsNetwork": "Applovin", "format": "Native", "nativeLayoutType": "Collapsible",
                 "adUnitIds": ["max-collap"]}}
})";

} // namespace

// Placements of native entries on both bridges over the simulated native modules.
class NativePlacementTest : public AdNetworkFixture {
protected:
    // Initialisation takes 0.3 s and a load 0.5 s, so the 3 s that the tests wait is ample for
    // both networks.
    void SetUp() override {
        AdNetworkFixture::SetUp();
        Engine::JavaBridge::Reset();
        Engine::SceneMessages::Clear();
        Engine::JavaBridge::SetDisplayDensity(2.75f);
        Engine::Screen::SetSize(1080, 2340);
        admobNative.network.initDelaySeconds = 0.3;
        admobNative.network.defaultUnit.loadLatencySeconds = 0.5;
        // A copy taken after the delays are set. A test that later changes admobNative, for
        // example its fill ratio, leaves the Applovin side working.
        maxNative = admobNative;
        // The shipped cache table and layout templates.
        LibAds::UltilsFuntion::SetTextLoaderForTesting([](std::string_view path) -> std::optional<std::string> {
            const auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
            if (!asset) return std::nullopt;
            return asset->text;
        });
        // Drops a table that was parsed through an earlier loader, so that the counts come from
        // the shipped file.
        LibAds::NativeCacheTable::Reload();
    }
    // The manager's callbacks go first because they capture locals of the test body by reference,
    // and those are already gone here.
    void TearDown() override {
        AdsMgr::onCollapShown = nullptr;
        AdsMgr::onCollapHidden = nullptr;
        AdmobNative::ResetForTesting();
        MaxNative::ResetForTesting();
        NativeBridge::Admob().reset();
        NativeBridge::Applovin().reset();
        SimulatedNativeAds::Admob().ResetForTesting({});
        SimulatedNativeAds::Max().ResetForTesting({});
        AdmobNative::ClearLayoutCacheForTesting();
        Engine::JavaBridge::Reset();
        Engine::SceneMessages::Clear();
        Engine::ApplicationFocus::ResetForTesting();
        AdNetworkFixture::TearDown();
    }
    // Hands the settings over, so changes to them must be made before this call. The modules are
    // installed before the bridges register.
    void StartModules() {
        SimulatedNativeAds::Admob().ResetForTesting(admobNative);
        SimulatedNativeAds::Max().ResetForTesting(maxNative);
        SimulatedNativeAds::Admob().Install();
        SimulatedNativeAds::Max().Install();
        AdmobNative::Register();
        MaxNative::Register();
    }
    Engine::SimulatedNativeSettings admobNative, maxNative;
};

TEST_F(NativePlacementTest, CollapsibleFallsToTheApplovinBackfillAndTheMarkerClosesItOnce) {
    admobNative.network.defaultUnit.fillRatio = 0;  // the Admob main is never ready
    StartModules();
    AdsMgr& mgr = EngineWith(kCollap);
    std::vector<std::string> events;
    AdsMgr::onCollapShown = [&](const std::string& p) { events.push_back("shown " + p); };
    AdsMgr::onCollapHidden = [&](const std::string& p) { events.push_back("hidden " + p); };
    RunUntil(Now() + 3.0, 0.1);
    ASSERT_TRUE(mgr.IsAdsReady("collapEnterGameplay"));
    int closed = 0;
    ASSERT_TRUE(mgr.ShowAds("collapEnterGameplay", [&] { ++closed; }));
    RunUntil(Now() + 0.5, 0.1);
    const auto keys = SimulatedNativeAds::Max().ShownKeys();
    ASSERT_EQ(keys.size(), 1u) << "the Applovin collapsible";
    const auto view = SimulatedNativeAds::Max().ShownToken(keys[0]);
    ASSERT_TRUE(SimulatedNativeScreen::IsShowing(view));
    EXPECT_TRUE(SimulatedNativeAds::Admob().ShownKeys().empty());
    // Only the shown event so far: the hidden one must wait for the marker to be pressed.
    EXPECT_EQ(events, std::vector<std::string>{"shown collapEnterGameplay"});
    // The player's "↓".
    ASSERT_EQ(SimulatedNativeScreen::CloseCaption(view), "↓");
    ASSERT_TRUE(SimulatedNativeScreen::PressClose(view));
    RunUntil(Now() + 0.5, 0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"shown collapEnterGameplay", "hidden collapEnterGameplay"}));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(SimulatedNativeScreen::IsShowing(view));
}

TEST_F(NativePlacementTest, ShowTheAdmobBridgeCannotStartFallsToTheBackfill) {
    // The Admob module has loaded its ad, but the game layout its entry names is missing: the
    // bridge closes the show inside its own call, so the Applovin backfill shows instead.
    StartModules();
    std::string config = kCollap;
    const std::string main = R"("nativeLayoutType": "Collapsible",
              "adUnitIds": ["gad-collap"])";
    // The searched text must match kCollap exactly, line break and indent included; otherwise find
    // returns npos and replace throws. The ad unit in it keeps the backfill entry from matching.
    // The blanks around the new name are trimmed, as the logged path shows.
    config.replace(config.find(main), main.size(),
                   R"("nativeLayoutType": "Collapsible", "nativeLayoutName": " nativeLayoutThatIsNotThere ",
              "adUnitIds": ["gad-collap"])");
    AdsMgr& mgr = EngineWith(config);
    RunUntil(Now() + 3.0, 0.1);
    // The ad has to be loaded, or the manager would pass over Admob as not ready and the failing
    // show would never be tried.
    ASSERT_TRUE(AdmobNative::IsNativeLoaded("Native_0_0")) << "the Admob stream is the first loader";
    int closed = 0;
    EXPECT_TRUE(mgr.ShowAds("collapEnterGameplay", [&] { ++closed; }));
    EXPECT_TRUE(log.Contains("[AdmobNative] khong tim thay layout Resources/nativeLayoutThatIsNotThere"));
    RunUntil(Now() + 0.5, 0.1);
    EXPECT_EQ(SimulatedNativeAds::Max().ShownKeys().size(), 1u);
    EXPECT_TRUE(SimulatedNativeAds::Admob().ShownKeys().empty());
    // The failed Admob attempt must not reach the caller's close callback, since the backfill is
    // still on screen and will end the show itself.
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(AdmobNative::IsOnScreen("Native_0_0"));
}
