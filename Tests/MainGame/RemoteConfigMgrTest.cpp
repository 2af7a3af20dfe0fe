/*
 * Checks how remote values, built-in defaults and type conversion combine when a key is read. A
 * JSON file in a temporary data folder plays the server; the service needs a fetch and then an
 * activation, each completed by a Poll, before its values count. The service is a singleton, so it
 * is reset around each test along with the data path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Engine/IO/DataPath.h"
#include "Engine/Services/RemoteConfigService.h"
#include "MainGame/Scripts/Manager/RemoteConfigMgr.h"

namespace {

using K = FirebaseRemoteKey;

class RemoteConfigMgrTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and the folder's name
        // is known only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "h4-remote-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        Engine::DataPath::SetPersistentDataPath(dir_);
        // The clock lambda holds this fixture's address, so TearDown has to reset the service
        // before the fixture is destroyed.
        Engine::RemoteConfigService::Instance().ResetForTesting({}, [this] { return clock_; });
    }
    void TearDown() override {
        Engine::RemoteConfigService::Instance().ResetForTesting();
        Engine::DataPath::SetPersistentDataPath("");
        std::filesystem::remove_all(dir_);
    }
    // The "server" answers with `json`; fetch and activate it.
    void ServeAndActivate(const std::string& json) {
        // Both requests stay pending until Poll runs, so success is asked for only after it. The
        // ASSERTs leave just this helper; the calling test goes on after a failure.
        std::ofstream(dir_ + "/remote-config-server.json") << json;
        auto& service = Engine::RemoteConfigService::Instance();
        auto fetch = service.FetchAsync();
        service.Poll();
        ASSERT_TRUE(fetch.IsSucceeded()) << fetch.Error();
        auto activate = service.ActivateAsync();
        service.Poll();
        ASSERT_TRUE(activate.IsSucceeded()) << activate.Error();
    }
    std::string dir_;
    double clock_ = 0;
};

TEST_F(RemoteConfigMgrTest, NoValueGivesTheBuiltInDefaults) {
    EXPECT_FLOAT_EQ(RemoteConfigMgr::GetValueRemoteConfig<float>(K::DelayShowAdsBreak), 70.0f);
    EXPECT_EQ(RemoteConfigMgr::GetValueRemoteConfig<std::string>(K::SizePanelMrec), "860,600");
    EXPECT_TRUE(RemoteConfigMgr::GetValueRemoteConfig<bool>(K::IsFixSizePanelMrec));
    EXPECT_FALSE(RemoteConfigMgr::GetValueRemoteConfig<bool>(K::AdsBreakIsMrec));
    EXPECT_FALSE(RemoteConfigMgr::GetValueRemoteConfig<bool>(K::IsShowMrecBackHome));
    EXPECT_FALSE(RemoteConfigMgr::GetValueRemoteConfig<bool>(K::IsShowMrecEnterGame));
    // A fetch that is never activated changes nothing.
    std::ofstream(dir_ + "/remote-config-server.json") << R"({"DelayShowAdsBreak": 5})";
    // Fetched and polled but not activated: the 5 is there, yet reads still give 70.
    auto& service = Engine::RemoteConfigService::Instance();
    service.FetchAsync();
    service.Poll();
    EXPECT_FLOAT_EQ(RemoteConfigMgr::GetValueRemoteConfig<float>(K::DelayShowAdsBreak), 70.0f);
}

TEST_F(RemoteConfigMgrTest, DefaultsConvertToTheAskedType) {
    // One stored default of 70 serves several types: 70 as an int, "70" as text.
    EXPECT_EQ(RemoteConfigMgr::GetDefaultValue<int>(K::DelayShowAdsBreak), 70);
    EXPECT_EQ(RemoteConfigMgr::GetDefaultValue<std::string>(K::DelayShowAdsBreak), "70");
    // "860,600" is no number: zero.
    EXPECT_EQ(RemoteConfigMgr::GetDefaultValue<float>(K::SizePanelMrec), 0.0f);
    EXPECT_FALSE(RemoteConfigMgr::GetDefaultValue<bool>(K::SizePanelMrec));
}

// One server answer and what the getters must then give; a key absent from the JSON expects its
// built-in default.
struct RemoteCase {
    const char* json;
    float delay;
    bool fixSize;
    const char* size;
};

TEST_F(RemoteConfigMgrTest, ActivatedValuesAsTextOrNumber) {
    // A value that is present but unreadable does not fall back to the default: "soon" gives 0,
    // not 70, and "maybe" gives false although the default is true. A number counts the same with
    // or without quotes.
    const RemoteCase cases[] = {
        {R"({"DelayShowAdsBreak": "45"})", 45.0f, true, "860,600"},
        {R"({"DelayShowAdsBreak": 45})", 45.0f, true, "860,600"},
        {R"({"DelayShowAdsBreak": "45.5", "IsFixSizePanelMrec": false})", 45.5f, false, "860,600"},
        {R"({"DelayShowAdsBreak": "soon", "IsFixSizePanelMrec": "maybe", "SizePanelMrec": "1,2"})", 0.0f,
         false, "1,2"},
    };
    for (const auto& c : cases) {
        // Each row starts with a reset service and no saved values, or a key it leaves out could
        // show the previous row's value instead of the default.
        Engine::RemoteConfigService::Instance().ResetForTesting({}, [this] { return clock_; });
        std::filesystem::remove(dir_ + "/remote-config.json");
        ServeAndActivate(c.json);
        EXPECT_FLOAT_EQ(RemoteConfigMgr::GetValueRemoteConfig<float>(K::DelayShowAdsBreak), c.delay) << c.json;
        EXPECT_EQ(RemoteConfigMgr::GetValueRemoteConfig<bool>(K::IsFixSizePanelMrec), c.fixSize) << c.json;
        EXPECT_EQ(RemoteConfigMgr::GetValueRemoteConfig<std::string>(K::SizePanelMrec), c.size) << c.json;
    }
}

} // namespace
