/*
 * Checks how the ads settings are read: the shipped file without a log line, unusable text with
 * one message and the defaults. Settings are cached between calls, so a test that swaps the text
 * has to reload before asking for Current().
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Core/Debug.h"
#include "LibAdsTracking/Scripts/Core/AdsSettings.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

using namespace LibAds;

TEST(AdsSettingsTest, ShippedSettingsAreSafePlaceholders) {
    AdsSettings::ReloadForTesting();
    Engine::LogCapture log;
    const AdsSettings& s = AdsSettings::Current();
    EXPECT_TRUE(log.Lines().empty()) << "the shipped settings must read cleanly";
    EXPECT_EQ(s.consentTestDeviceId.size(), 32u);
    EXPECT_TRUE(std::all_of(s.consentTestDeviceId.begin(), s.consentTestDeviceId.end(),
                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }));
    EXPECT_FALSE(s.allowLoopbackHttp);
    EXPECT_EQ(s.countryCheckTimeoutSeconds, 10.0);
    EXPECT_GT(s.showWatchdogSeconds, 0.0);
    AdsSettings::ReloadForTesting();
}

TEST(AdsSettingsTest, BrokenOrMissingSettingsKeepDefaults) {
    // Three ways to fail: no text, text that does not parse, and valid JSON that is an array
    // instead of an object.
    for (std::optional<std::string> text : {std::optional<std::string>{}, std::optional<std::string>{"{oops"},
                                            std::optional<std::string>{"[1]"}}) {
        UltilsFuntion::SetTextLoaderForTesting([text](std::string_view) { return text; });
        AdsSettings::ReloadForTesting();
        // The capture starts after the reload, so the message counted below comes from Current(),
        // which does the reading on first use.
        Engine::LogCapture log;
        const AdsSettings& s = AdsSettings::Current();
        EXPECT_EQ(log.Count("[AdsSettings] khong doc duoc Resources/Config/ads_settings.json - "), 1);
        EXPECT_EQ(s.countryCheckTimeoutSeconds, 10.0);
        EXPECT_FALSE(s.allowLoopbackHttp);
    }
    UltilsFuntion::SetTextLoaderForTesting(nullptr);
    AdsSettings::ReloadForTesting();
    const AdsSettings partial = AdsSettings::FromJson(R"({"countryCheckTimeoutSeconds": 3, "unknown": true})");
    EXPECT_EQ(partial.countryCheckTimeoutSeconds, 3.0);
    // Fields absent from the text keep their defaults one by one, and the unknown key is ignored.
    EXPECT_EQ(partial.countryCheckMaxBodyBytes, 4096u);
}
