/*
 * Checks that the analytics and attribution services append one JSON object per line to files in
 * the persistent data folder, or keep records in memory when told to, and that the reachability
 * flag can be switched. The fixture points the process-wide data path at a folder of its own for
 * each test; tests then log through the static services and read the files back with Lines. The
 * reachability test needs no files and stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "Engine/IO/DataPath.h"
#include "Engine/Services/AnalyticsService.h"
#include "Engine/Services/AttributionService.h"
#include "Engine/Services/NetworkReachability.h"

using namespace Engine;

namespace {

class ServiceFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("h5-services-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed is 0 unless tests are shuffled, so a folder left by an earlier run can have the
        // same name, and its old lines would upset the counts.
        std::filesystem::remove_all(dir_);
        DataPath::SetPersistentDataPath(dir_.string());
    }
    void TearDown() override {
        DataPath::SetPersistentDataPath("");
        std::filesystem::remove_all(dir_);
    }
    // A line torn by interleaved writes makes parse throw and fails the test. A file that was not
    // written gives an empty list, since the stream does not open.
    std::vector<nlohmann::json> Lines(std::string_view file) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir_ / file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::filesystem::path dir_;
};

} // namespace

TEST_F(ServiceFilesTest, AnalyticsWritesOneJsonLinePerRecordFromManyThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i) {
                AnalyticsService::LogEvent("tick", {{"thread", std::to_string(t)}, {"i", static_cast<long long>(i)},
                                                    {"value", 0.5}});
            }
        });
    }
    // The property is logged only after all threads are done, which makes it the last record: 4
    // threads times 25 events fill indexes 0 to 99, and it gets 100.
    for (auto& th : threads) th.join();
    AnalyticsService::SetUserProperty("tier", "gold");

    const auto lines = Lines(AnalyticsService::kFileName);
    ASSERT_EQ(lines.size(), 101u);
    // Any thread may have written the first line, so only values common to all of them are
    // compared exactly.
    EXPECT_EQ(lines[0]["event"], "tick");
    EXPECT_EQ(lines[0]["params"]["value"], 0.5);
    EXPECT_TRUE(lines[0]["params"]["i"].is_number_integer());
    EXPECT_TRUE(lines[0]["params"]["thread"].is_string());
    EXPECT_EQ(lines[100]["userProperty"], "tier");
    EXPECT_EQ(lines[100]["value"], "gold");
}

TEST_F(ServiceFilesTest, AnalyticsRefusesEmptyNames) {
    EXPECT_THROW(AnalyticsService::LogEvent(""), std::invalid_argument);
    EXPECT_THROW(AnalyticsService::LogEvent("e", {{"", std::string("x")}}), std::invalid_argument);
    EXPECT_THROW(AnalyticsService::SetUserProperty("", "x"), std::invalid_argument);
    // The names are checked before anything is written, so a refused call leaves no partial
    // record.
    EXPECT_TRUE(Lines(AnalyticsService::kFileName).empty());
}

TEST_F(ServiceFilesTest, AttributionWritesRevenueRecords) {
    AttributionService::TrackAdRevenue({"admob_sdk", 0.0024999999441206455, "USD", std::nullopt, std::nullopt,
                                        std::nullopt});
    AttributionService::TrackAdRevenue({"applovin_max_sdk", 1.5, "USD", "AppLovin", "unit", "home"});
    const auto lines = Lines(AttributionService::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    // Compared without a tolerance: the writer must put out enough digits for the double to read
    // back bit for bit.
    EXPECT_EQ(lines[0]["revenue"].get<double>(), 0.0024999999441206455);
    // An absent optional leaves its key out; it is not written as null.
    EXPECT_FALSE(lines[0].contains("network"));
    EXPECT_EQ(lines[1]["placement"], "home");
}

TEST_F(ServiceFilesTest, MemorySinksKeepRecordsOffDisk) {
    AnalyticsService::UseMemorySinkForTesting(true);
    AttributionService::UseMemorySinkForTesting(true);
    AnalyticsService::LogEvent("OpenGame");
    AttributionService::TrackAdRevenue({"admob_sdk", 1.0, "EUR", {}, {}, {}});
    ASSERT_EQ(AnalyticsService::RecordedForTesting().size(), 1u);
    EXPECT_EQ(AnalyticsService::RecordedForTesting()[0].name, "OpenGame");
    ASSERT_EQ(AttributionService::RecordedForTesting().size(), 1u);
    EXPECT_EQ(AttributionService::RecordedForTesting()[0].currency, "EUR");
    AnalyticsService::UseMemorySinkForTesting(false);
    AttributionService::UseMemorySinkForTesting(false);
    // Switching the memory sink off also drops what it recorded, so the records have to be read
    // before that.
    EXPECT_TRUE(AnalyticsService::RecordedForTesting().empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / AnalyticsService::kFileName));
    EXPECT_FALSE(std::filesystem::exists(dir_ / AttributionService::kFileName));
}

TEST(NetworkReachabilityTest, OnByDefaultAndSwitchable) {
    EXPECT_TRUE(NetworkReachability::IsReachable());
    NetworkReachability::SetReachable(false);
    EXPECT_FALSE(NetworkReachability::IsReachable());
    // The flag is shared by the process, so the test ends with it on, as the first check expects
    // to find it.
    NetworkReachability::SetReachable(true);
    EXPECT_TRUE(NetworkReachability::IsReachable());
}
