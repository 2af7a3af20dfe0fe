/*
 * Checks how the simulated ad networks read their settings, and how the simulated AdMob network
 * behaves under them. JSON text with one section per network becomes a SimulatedNetworkSettings.
 * The network tests hand such settings to the shared instance through ResetForTesting, ask for
 * loads, and move time with Runtime::Step, during which due answers arrive. The network, the ad
 * screen and the runtime outlive a single test, so the fixture resets them, and a test that
 * changes its settings calls ResetForTesting again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Services/SimulatedAdScreen.h"
#include "Engine/Services/SimulatedAdmobNetwork.h"
#include "Engine/Services/SimulatedApplovinNetwork.h"
#include "Engine/Services/SimulatedNetworkSettings.h"

using Engine::SimulatedAdFormat;
using Engine::SimulatedNetworkSettings;

TEST(SimulatedNetworkSettingsTest, UnitsStartFromTheDefaultUnit) {
    const auto s = SimulatedNetworkSettings::FromJson(R"({
      "admob": {"seed": 9, "initNeverCompletes": true, "defaultUnit": {"fillRatio": 0.25, "loadLatencySeconds": 2},
                "units": {"x": {"nullAd": true, "loadLatencySeconds": -3}}},
      "applovin": {"sdkAutoRetries": 4}})",
                                                      "admob");
    EXPECT_EQ(s.seed, 9u);
    EXPECT_TRUE(s.initNeverCompletes);
    EXPECT_FLOAT_EQ(s.Unit("other").fillRatio, 0.25f);
    // "x" has an entry but sets no ratio, so it shows the same inherited 0.25 as "other", which
    // has no entry at all.
    EXPECT_FLOAT_EQ(s.Unit("x").fillRatio, 0.25f);
    EXPECT_TRUE(s.Unit("x").nullAd);
    EXPECT_EQ(s.Unit("x").loadLatencySeconds, 0.0);  // no answers from the past
    // The 4 stands in the applovin section; reading "admob" must not pick it up.
    EXPECT_EQ(s.sdkAutoRetries, 0);
    // A missing section is no error: the defaults apply.
    EXPECT_EQ(SimulatedNetworkSettings::FromJson(R"({"admob": {}})", "applovin").initDelaySeconds, 0.5);
}

TEST(SimulatedNetworkSettingsTest, BrokenDocumentsAreRefused) {
    // In order: broken syntax, a root that is no object, then sections and fields of the wrong
    // type.
    for (const char* text : {"{", "[]", R"({"admob": 3})", R"({"admob": {"units": []}})",
                             R"({"admob": {"defaultUnit": {"fillRatio": "all"}}})",
                             // Numbers that do not fit their field are refused, not cast.
                             R"({"admob": {"seed": -1}})", R"({"admob": {"sdkAutoRetries": 1e40}})",
                             R"({"admob": {"defaultUnit": {"rewardAmount": 2.5}}})"}) {
        SCOPED_TRACE(text);
        EXPECT_ANY_THROW(SimulatedNetworkSettings::FromJson(text, "admob"));
    }
}

TEST(SimulatedNetworkSettingsTest, ShippedFileReadsForBothNetworks) {
    // Must exist before the two Load calls, or a complaint that names the file would go unseen.
    Engine::LogCapture log;
    const auto admob = SimulatedNetworkSettings::Load("admob");
    const auto applovin = SimulatedNetworkSettings::Load("applovin");
    EXPECT_FALSE(log.Contains("ad_networks.json"));
    EXPECT_GT(admob.defaultUnit.fillRatio, 0.0f);
    EXPECT_GT(applovin.defaultUnit.revenue, 0.0);
}

class SimulatedAdmobNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Get().Reset();
        // Shorter than the 0.25 s step in Fills, so one step answers one load.
        settings.defaultUnit.loadLatencySeconds = 0.2;
        settings.defaultUnit.fillRatio = 0.5f;
        settings.seed = 42;
        Net().ResetForTesting(settings);
    }
    void TearDown() override {
        Net().ResetForTesting(SimulatedNetworkSettings{});
        Engine::SimulatedAdScreen::ResetForTesting();
        Engine::Runtime::Get().Reset();
    }
    static Engine::SimulatedAdmobNetwork& Net() { return Engine::SimulatedAdmobNetwork::Instance(); }
    // Fill results of n loads, each answered before the next is asked.
    std::vector<bool> Fills(int n) {
        // The callbacks hold a reference to this local, so each must have run before the return. A
        // test that raises the latency above 0.25 s has to lengthen the step too.
        std::vector<bool> out;
        for (int i = 0; i < n; ++i) {
            Net().Load(SimulatedAdFormat::Interstitial, "u", [&out](auto ad, auto) { out.push_back(ad != nullptr); });
            Engine::Runtime::Get().Step(0.25);
        }
        return out;
    }
    SimulatedNetworkSettings settings;
};

TEST_F(SimulatedAdmobNetworkTest, FillFollowsTheRatioOnTheSeededSource) {
    const auto first = Fills(200);
    // Proves that each load was answered, filled or not, before the ratio is judged.
    ASSERT_EQ(first.size(), 200u);
    const auto filled = std::count(first.begin(), first.end(), true);
    // At ratio 0.5, 200 loads give 100 fills on average with a standard deviation of about 7, so
    // 71 to 129 leaves more than four deviations on either side.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
    // Restarts the random source from seed 42, so the next 200 results must repeat the first ones
    // one by one.
    Net().ResetForTesting(settings);
    EXPECT_EQ(Fills(200), first);
}

TEST_F(SimulatedAdmobNetworkTest, CallbacksComeOnAWorkerAndPostedActionsOnTheMainThread) {
    // A default-made id stands for no thread, so it doubles as the mark that a callback has not
    // run.
    std::thread::id loadThread;
    std::thread::id mainThread;
    Net().Load(SimulatedAdFormat::Rewarded, "u", [&](auto, auto) {
        loadThread = std::this_thread::get_id();
        Net().RunOnMainThread([&] { mainThread = std::this_thread::get_id(); });
    });
    Engine::Runtime::Get().Step(0.1);
    EXPECT_EQ(loadThread, std::thread::id());  // not yet due
    // The two steps add up to the 0.2 s latency. Both ids are read right after this call, so Step
    // has to return with the worker's callback and the action it posted already finished.
    Engine::Runtime::Get().Step(0.1);
    EXPECT_NE(loadThread, std::thread::id());
    EXPECT_NE(loadThread, std::this_thread::get_id());
    EXPECT_EQ(mainThread, std::this_thread::get_id());
}

TEST_F(SimulatedAdmobNetworkTest, StartCompletesOnceOrNeverAsSet) {
    int done = 0;
    Net().Initialize([&](const auto& statuses) {
        ++done;
        EXPECT_FALSE(statuses.empty());
    });
    Engine::Runtime::Get().Step(1);
    EXPECT_EQ(done, 1);
    settings.initNeverCompletes = true;
    Net().ResetForTesting(settings);
    Net().Initialize([&](const auto&) { ++done; });
    // The count keeps its 1 from the first half; a completion within these 20 seconds would make
    // it 2.
    for (int i = 0; i < 20; ++i) Engine::Runtime::Get().Step(1);
    EXPECT_EQ(done, 1);
}

TEST_F(SimulatedAdmobNetworkTest, AnAdIsShownOnceAndAFailingUnitReportsItsMessage) {
    // With ratio 1 both loads fill, which the check on good and bad below depends on.
    settings.defaultUnit.fillRatio = 1;
    settings.Edit("bad").showFails = true;
    settings.Edit("bad").showErrorMessage = "broken creative";
    Net().ResetForTesting(settings);
    std::shared_ptr<Engine::SimulatedAdmobAd> good, bad;
    Net().Load(SimulatedAdFormat::Interstitial, "good", [&](auto ad, auto) { good = ad; });
    Net().Load(SimulatedAdFormat::Interstitial, "bad", [&](auto ad, auto) { bad = ad; });
    Engine::Runtime::Get().Step(0.3);
    ASSERT_TRUE(good && bad);
    std::vector<std::string> failures;
    // The braced list copies the shared pointers, not the ads, so the handlers land on the very
    // ads shown below.
    for (auto& ad : {good, bad}) {
        ad->OnAdFullScreenContentFailed = [&failures](const Engine::SimulatedAdError& e) { failures.push_back(e.message); };
    }
    bad->Show();
    // A failed show uses the ad up as well.
    EXPECT_FALSE(bad->CanShowAd());
    good->Show();
    EXPECT_TRUE(Engine::SimulatedAdScreen::IsFullscreenShowing());
    good->Show();  // already shown
    // By the end of this step both reports must be in, in the order of the Show calls: the failure
    // of bad, then the second show of good.
    Engine::Runtime::Get().Step(0.1);
    EXPECT_EQ(failures, (std::vector<std::string>{"broken creative", "The ad has already been shown"}));
}
