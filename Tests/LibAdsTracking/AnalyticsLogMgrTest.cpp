/*
 * Checks what the tracking layer sends to analytics and attribution, using memory sinks in place
 * of the real services. Direct calls are recorded at once; paid events from network threads first
 * wait in MainThreadQueue until Poll runs them. The country flag is read from the player prefs,
 * which is why each test gets its own prefs file. Two sinks and a queue are shared by the whole
 * process, so setup and teardown have to leave them empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "Engine/Core/Debug.h"
#include "Engine/Prefs/PlayerPrefs.h"
#include "Engine/Services/AnalyticsService.h"
#include "Engine/Services/AttributionService.h"
#include "LibAdsTracking/Scripts/Tracking/AnalyticsLogMgr.h"
#include "LibAdsTracking/Scripts/Tracking/CheckIpLocation.h"
#include "LibAdsTracking/Scripts/Utils/MainThreadQueue.h"

using namespace LibAds;
using Engine::AnalyticsRecord;
using Engine::AnalyticsService;
using Engine::AttributionService;

namespace {

class AnalyticsLogMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the file name, so tests running in parallel processes do not
        // read each other's country flag.
        prefsFile_ = std::filesystem::temp_directory_path() /
                     ("h5-prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      ".json");
        std::filesystem::remove(prefsFile_);
        Engine::PlayerPrefs::SetFilePathForTesting(prefsFile_.string());
        AnalyticsService::UseMemorySinkForTesting(true);
        AttributionService::UseMemorySinkForTesting(true);
    }
    void TearDown() override {
        // Runs what a test left in the queue while the memory sinks are still on. Polling after
        // they are off would send test events to the real services.
        MainThreadQueue::Poll();
        AnalyticsService::UseMemorySinkForTesting(false);
        AttributionService::UseMemorySinkForTesting(false);
        Engine::PlayerPrefs::SetFilePathForTesting("");
        std::filesystem::remove(prefsFile_);
    }
    static std::vector<AnalyticsRecord> Events() { return AnalyticsService::RecordedForTesting(); }
    static const Engine::AnalyticsParameter& Param(const AnalyticsRecord& r, size_t i) { return r.parameters.at(i); }
    // std::get throws when the value is not a string, so this checks the parameter's type along
    // with its text.
    static std::string Text(const AnalyticsRecord& r, size_t i) { return std::get<std::string>(Param(r, i).value); }
    std::filesystem::path prefsFile_;
};

} // namespace

// The amount passes through a float on its way to double: 2500 micros is 0.0025, whose nearest
// float widens to 0.0024999999441206455. Both services must get that same number, hence exact
// comparison and no tolerance.
TEST_F(AnalyticsLogMgrTest, AdmobValueIsConvertedInSinglePrecision) {
    struct Case {
        int64_t micros;
        double expected;
    };
    for (const Case& c : {Case{2500, 0.0024999999441206455}, Case{1234567, 1.2345670461654663}}) {
        // Switching the sink on again empties it; otherwise the second case would find two events
        // where one is expected.
        AnalyticsService::UseMemorySinkForTesting(true);
        AttributionService::UseMemorySinkForTesting(true);
        const AdValue v{c.micros, "EUR", 3};
        AnalyticsLogMgr::AttributionTrackRevenue(v);
        AnalyticsLogMgr::AnalyticsTrackRevenue(v, AdsFormat::Reward, "unit-1");
        const auto events = Events();
        ASSERT_EQ(events.size(), 1u);
        const auto& e = events[0];
        EXPECT_EQ(e.name, "ad_impression");
        ASSERT_EQ(e.parameters.size(), 6u);
        const char* names[] = {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"};
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Param(e, i).name, names[i]);
        EXPECT_EQ(Text(e, 0), "GoogleAdMobSDK");
        EXPECT_EQ(Text(e, 1), "Google AdMob");
        EXPECT_EQ(Text(e, 2), "unit-1");
        EXPECT_EQ(Text(e, 3), "RewardVideo");
        EXPECT_EQ(std::get<double>(Param(e, 4).value), c.expected);
        EXPECT_EQ(Text(e, 5), "EUR");
        const auto records = AttributionService::RecordedForTesting();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].source, "admob_sdk");
        EXPECT_EQ(records[0].revenue, c.expected);
        EXPECT_EQ(records[0].currency, "EUR");
        // This overload knows neither network, unit nor placement, and the optional fields must
        // stay unset instead of holding empty text.
        EXPECT_FALSE(records[0].network || records[0].adUnit || records[0].placement);
    }
}

// Empty network and currency in the native calls become "Google AdMob" and "USD". The Applovin
// calls always report USD, as MaxAdInfo is filled here without a currency.
TEST_F(AnalyticsLogMgrTest, NativeAndApplovinFallbacks) {
    AnalyticsLogMgr::AnalyticsTrackRevenue(0.5, "", "", "native-unit", "NativeAds");
    AnalyticsLogMgr::AttributionTrackRevenue(0.5, "", "", "native-unit", "home");
    AnalyticsLogMgr::AnalyticsTrackRevenueMax(MaxAdInfo{"max-unit", "INTER", "", "p", 0.25});
    AnalyticsLogMgr::AttributionTrackRevenueMax(MaxAdInfo{"max-unit", "INTER", "Mintegral", "p", 0.25});
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Text(events[0], 1), "Google AdMob");
    EXPECT_EQ(Text(events[0], 3), "NativeAds");
    EXPECT_EQ(Text(events[0], 5), "USD");
    EXPECT_EQ(Text(events[1], 0), "AppLovin");
    EXPECT_EQ(Text(events[1], 1), "");  // the network name as passed, no fallback
    EXPECT_EQ(Text(events[1], 2), "max-unit");
    EXPECT_EQ(Text(events[1], 3), "INTER");
    EXPECT_EQ(std::get<double>(Param(events[1], 4).value), 0.25);
    EXPECT_EQ(Text(events[1], 5), "USD");
    const auto records = AttributionService::RecordedForTesting();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].currency, "USD");
    // value_or makes an unset field show up as "?" in a failed comparison; value() would throw
    // instead.
    EXPECT_EQ(records[0].placement.value_or("?"), "home");
    EXPECT_EQ(records[1].source, "applovin_max_sdk");
    EXPECT_EQ(records[1].currency, "USD");
    EXPECT_EQ(records[1].network.value_or("?"), "Mintegral");
    EXPECT_EQ(records[1].adUnit.value_or("?"), "max-unit");
    EXPECT_EQ(records[1].placement.value_or("?"), "p");
}

// With the country flag set, all six revenue calls below, three for each service, are dropped
// without a record, while the plain event still goes out.
TEST_F(AnalyticsLogMgrTest, ChinaSuppressesRevenueButNotPlainEvents) {
    Engine::PlayerPrefs::SetInt("ipcountrycn", 1);
    ASSERT_TRUE(CheckIpLocation::IsChinaCountry());
    AnalyticsLogMgr::FireBaseLogEvent("OpenGame");
    AnalyticsLogMgr::AnalyticsTrackRevenue(AdValue{2500, "USD", 0}, AdsFormat::Inter, "u");
    AnalyticsLogMgr::AttributionTrackRevenue(AdValue{2500, "USD", 0});
    AnalyticsLogMgr::AnalyticsTrackRevenueMax(1.0, "n", "u", "f");
    AnalyticsLogMgr::AttributionTrackRevenueMax(1.0, "n", "u", "p");
    AnalyticsLogMgr::AnalyticsTrackRevenue(1.0, "USD", "n", "u", "f");
    AnalyticsLogMgr::AttributionTrackRevenue(1.0, "USD", "n", "u", "p");
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "OpenGame");
    EXPECT_TRUE(AttributionService::RecordedForTesting().empty());
}

// Bad input is logged and swallowed. The missing parameter list and the empty event name make the
// two event errors, the empty property name makes the one property error, and the valid calls
// around them are still recorded.
TEST_F(AnalyticsLogMgrTest, EventFormsAndErrorsNeverReachTheCaller) {
    Engine::LogCapture log;
    AnalyticsLogMgr::FireBaseLogEvent("ClickSandbox", AnalyticsLogMgr::Pairs{{"element", "Water"}, {"from", "home"}});
    AnalyticsLogMgr::FireBaseLogEvent("Nothing", std::nullopt);
    AnalyticsLogMgr::FireBaseLogEvent("");
    AnalyticsLogMgr::SetUserProperty("", "x");
    AnalyticsLogMgr::SetUserProperty("tier", "gold");
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "ClickSandbox");
    ASSERT_EQ(events[0].parameters.size(), 2u);
    EXPECT_EQ(events[0].parameters[1].name, "from");
    EXPECT_EQ(Text(events[0], 1), "home");
    // User properties land in the same list as events and are told apart by their kind.
    EXPECT_EQ(events[1].kind, AnalyticsRecord::Kind::UserProperty);
    EXPECT_EQ(log.Count("[AnalyticsLogMgr] log event loi: "), 2);
    EXPECT_EQ(log.Count("[AnalyticsLogMgr] set user property loi: "), 1);
}

// These names are what reports receive as the ad format, as the "RewardVideo" in the conversion
// test shows. Several differ from the enum's own names, so renaming an enum value must not change
// them.
TEST_F(AnalyticsLogMgrTest, LegacyFormatNames) {
    EXPECT_EQ(AnalyticsLogMgr::LegacyFormatName(AdsFormat::Banner), "Banner");
    EXPECT_EQ(AnalyticsLogMgr::LegacyFormatName(AdsFormat::AppOpen), "OpenAd");
    EXPECT_EQ(AnalyticsLogMgr::LegacyFormatName(AdsFormat::Inter), "Interstitial");
    EXPECT_EQ(AnalyticsLogMgr::LegacyFormatName(AdsFormat::Reward), "RewardVideo");
    EXPECT_EQ(AnalyticsLogMgr::LegacyFormatName(AdsFormat::Native), "NativeAds");
    EXPECT_EQ(AnalyticsLogMgr::LegacyFormatName(AdsFormat::Mrec), "MRecBanner");
}

TEST_F(AnalyticsLogMgrTest, PaidEventsFromNetworkThreadsAreSentOnThePollingThread) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 10; ++i) {
                AnalyticsLogMgr::PostAdmobPaidEvent(AdValue{1000 * (t + 1), "USD", 0}, AdsFormat::Banner, "u");
            }
        });
    }
    for (auto& th : threads) th.join();
    // All threads have finished and still nothing is sent: posting only queues, whichever thread
    // calls it.
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(AttributionService::RecordedForTesting().empty());
    // 4 threads x 10 posts = 40 entries. Each is a single queue entry that yields one analytics
    // event and one attribution record when polled.
    EXPECT_EQ(MainThreadQueue::PendingCount(), 40u);
    MainThreadQueue::Poll();
    EXPECT_EQ(Events().size(), 40u);
    EXPECT_EQ(AttributionService::RecordedForTesting().size(), 40u);
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);
}

// A throwing action is logged and the ones after it still run.
TEST(MainThreadQueueTest, ActionsRunInOrderEachGuarded) {
    Engine::LogCapture log;
    std::vector<int> order;
    MainThreadQueue::Post([&] { order.push_back(1); });
    MainThreadQueue::Post([] { throw std::runtime_error("x"); });
    MainThreadQueue::Post([&] {
        order.push_back(2);
        MainThreadQueue::Post([&] { order.push_back(3); });  // next poll
    });
    MainThreadQueue::Post(nullptr);
    // Runs only what was queued when the call began. The action posted from inside waits for the
    // next Poll, so an action that posts itself again cannot keep one Poll going forever.
    MainThreadQueue::Poll();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(log.Count("[MainThreadQueue] loi: x"), 1);
    MainThreadQueue::Poll();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}
