/*
 * Checks how configuration text becomes ad placements and how a single entry describes itself.
 * ConfigAds::FromJson gives a complete object or null: one wrong value anywhere refuses the whole
 * document with a single error line, while absent, null and unknown keys are accepted. Tests that
 * care about those errors open a LogCapture before parsing. The rest cover writing the
 * configuration back, loading the default through a replaceable text loader, and the small helpers
 * for native parameters, format predicates and enum names.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Debug.h"
#include "LibAdsTracking/Scripts/Core/ConfigAds.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

using namespace LibAds;

namespace {

// Shared by the direct parsing test and the default resource test. It leaves out the backfill and
// the interval on purpose of showing that neither is required.
constexpr const char* kOnePlacement = R"({
  "p": { "enabled": true, "main": [ { "adsNetwork": "Applovin", "format": "Inter", "adUnitIds": ["u1"] } ] }
})";

// Adds each comparison as 0 or 1, so lines of other log types do not count.
int ErrorCount(const Engine::LogCapture& log) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.type == Engine::LogType::Error;
    return n;
}

} // namespace

TEST(ConfigAdsTest, ReadsPlacementWithOneMainEntry) {
    Engine::LogCapture log;
    auto cfg = ConfigAds::FromJson(kOnePlacement);
    ASSERT_NE(cfg, nullptr);
    auto p = cfg->GetPlacement("p");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->enabled);
    ASSERT_EQ(p->main.size(), 1u);
    const auto& d = *p->main[0];
    EXPECT_EQ(d.adsNetwork, AdsNetwork::Applovin);
    EXPECT_EQ(d.format, AdsFormat::Inter);
    // The ids are optional, so a missing list can be told from an empty one; test for a value
    // before reading it.
    ASSERT_TRUE(d.adUnitIds.has_value());
    EXPECT_EQ(*d.adUnitIds, std::vector<std::string>{"u1"});
    // A placement without a backfill key has a null pointer here, not an empty entry.
    EXPECT_EQ(p->backfill, nullptr);
    EXPECT_EQ(ErrorCount(log), 0);
    // Names are compared exactly.
    EXPECT_EQ(cfg->GetPlacement("P"), nullptr);
    EXPECT_EQ(cfg->GetPlacement(""), nullptr);
}

TEST(ConfigAdsTest, RefusesWholeDocumentWithOneErrorLine) {
    struct Case {
        const char* name;
        const char* json;
    };
    // The first row also holds a valid placement, "ok", and still gives null, so nothing is kept
    // from a partly good document. Enum names must match in case here, unlike in ParseEnum.
    // 4294967296 is 2^32, one more than even an unsigned 32-bit number can hold.
    const Case cases[] = {
        {"format as a number",
         R"({"ok":{"enabled":true},"p":{"enabled":true,"main":[{"adsNetwork":"Applovin","format":2}]}})"},
        {"unknown member", R"({"p":{"main":[{"format":"Interstitial"}]}})"},
        {"member in other case", R"({"p":{"backfill":{"adsNetwork":"admob"}}})"},
        {"not json", R"({"p": )"},
        {"int out of range", R"({"p":{"intervalBetweenAds":4294967296}})"},
        {"top level array", R"([1,2])"},
        {"fractional interval", R"({"p":{"intervalBetweenAds":30.5}})"},
        {"flag as a number", R"({"p":{"enabled":1}})"},
    };
    for (const auto& c : cases) {
        Engine::LogCapture log;
        EXPECT_EQ(ConfigAds::FromJson(c.json), nullptr) << c.name;
        // Exactly one line of any type is allowed. The assertion stops the test before Lines()[0]
        // is read from an empty list.
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Lines()[0].type, Engine::LogType::Error) << c.name;
        // rfind with start 0 returns 0 only if the text begins with this prefix; the detail after
        // it is left open.
        EXPECT_EQ(log.Lines()[0].text.rfind("[ConfigAds] khong parse duoc json - ", 0), 0u) << log.Lines()[0].text;
    }
}

// Both inputs mean that there is no configuration, which is not an error: the result is null as
// for a bad document, but nothing is logged.
TEST(ConfigAdsTest, EmptyTextAndNullGiveNothingSilently) {
    Engine::LogCapture log;
    EXPECT_EQ(ConfigAds::FromJson(""), nullptr);
    EXPECT_EQ(ConfigAds::FromJson("null"), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ConfigAdsTest, AbsentNullAndUnknownKeysKeepZeroValues) {
    auto cfg = ConfigAds::FromJson(R"({
      "noEnabled": { "intervalBetweenAds": 30.0, "extra": {"x": 1} },
      "nulls": { "enabled": null, "main": [ null, { "format": null, "nativeParams": null, "showPercentage": 40.5,
                 "adUnitIds": ["a", null, " b "], "whatever": [1] } ], "backfill": null },
      "gone": null
    })");
    ASSERT_NE(cfg, nullptr);
    auto noEnabled = cfg->GetPlacement("noEnabled");
    ASSERT_NE(noEnabled, nullptr);
    EXPECT_FALSE(noEnabled->enabled);
    // 30.0 is accepted for a whole-number field because it has no fraction, while 30.5 is refused
    // in the test above.
    EXPECT_EQ(noEnabled->intervalBetweenAds, 30);
    EXPECT_TRUE(noEnabled->main.empty());

    auto nulls = cfg->GetPlacement("nulls");
    ASSERT_NE(nulls, nullptr);
    EXPECT_FALSE(nulls->enabled);
    // A null entry keeps its place in the list, so code that walks main has to check each pointer.
    ASSERT_EQ(nulls->main.size(), 2u);
    EXPECT_EQ(nulls->main[0], nullptr);
    const auto& d = *nulls->main[1];
    // The network key is absent and the format is null, and both end up at the zero value of their
    // enum.
    EXPECT_EQ(d.adsNetwork, AdsNetwork::Admob);
    EXPECT_EQ(d.format, AdsFormat::Banner);
    EXPECT_EQ(d.nativeTheme, NativeTheme::Light);
    EXPECT_EQ(d.nativeSplitLayout, NativeSplitLayout::A);
    // An explicit null and an absent key both leave an optional without a value.
    EXPECT_FALSE(d.nativeParams.has_value());
    EXPECT_FALSE(d.nativeLayoutName.has_value());
    EXPECT_FLOAT_EQ(d.showPercentage, 40.5f);
    // A null id becomes an empty string and keeps its position, and the spaces around b are not
    // trimmed.
    EXPECT_EQ(*d.adUnitIds, (std::vector<std::string>{"a", "", " b "}));
    EXPECT_EQ(nulls->backfill, nullptr);
    // A placement given as null looks the same to the caller as a name that was never listed.
    EXPECT_EQ(cfg->GetPlacement("gone"), nullptr);
}

TEST(ConfigAdsTest, IterationFollowsDocumentOrder) {
    // The names are not in alphabetical order, so a sorted container would fail here. "alpha" and
    // "Alpha" are two separate placements.
    auto cfg = ConfigAds::FromJson(R"({"zeta":{},"alpha":{},"mid":{},"Alpha":{}})");
    ASSERT_NE(cfg, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, pl] : cfg->placements) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"zeta", "alpha", "mid", "Alpha"}));
}

TEST(ConfigAdsTest, WritesAndReadsBackTheSameEntries) {
    auto cfg = ConfigAds::FromJson(R"({"b":{"enabled":true,"intervalBetweenAds":5,
      "main":[{"adsNetwork":"Applovin","format":"Native","nativeLayoutType":"FullscreenSplitAds",
               "nativeScriptType":"TwoStep","nativeParams":[3,-2],"nativeTheme":"Random","nativeSplitLayout":"B",
               "adUnitIds":["x"],"timeRefreshNative":45,"showPercentage":100}],
      "backfill":{"format":"Reward","adUnitIds":["y"]}},"a":{}})");
    ASSERT_NE(cfg, nullptr);
    // Reads, writes and reads again, then compares the two written texts.
    auto again = ConfigAds::FromJson(cfg->ToJson());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ToJson(), cfg->ToJson());
    // Equal texts would not reveal a field that ToJson drops both times, so some values are
    // checked directly. Here b must still come before a, as in the input.
    EXPECT_EQ(again->placements.begin()->first, "b");
    const auto& d = *again->GetPlacement("b")->main[0];
    EXPECT_EQ(d.ToString(), "Applovin/Native/FullscreenSplitAds/TwoStep");
    EXPECT_EQ(d.nativeTheme, NativeTheme::Random);
    EXPECT_EQ(d.timeRefreshNative, 45);
    // The backfill names no network, so it reads as Admob. The text stops after the format because
    // layout and script are added only for Native.
    EXPECT_EQ(again->GetPlacement("b")->backfill->ToString(), "Admob/Reward");
}

TEST(ConfigAdsTest, LoadDefaultReadsTheTextResource) {
    // Answers for one resource name only, so asking for another name gives no text and the test
    // fails.
    UltilsFuntion::SetTextLoaderForTesting([](std::string_view path) -> std::optional<std::string> {
        if (path == "defaultConfigAds") return std::string(kOnePlacement);
        return std::nullopt;
    });
    auto cfg = ConfigAds::LoadDefault();
    // Restored before the assertion, because a failed ASSERT leaves the test at once and later
    // tests would keep this loader.
    UltilsFuntion::SetTextLoaderForTesting(nullptr);
    ASSERT_NE(cfg, nullptr);
    EXPECT_NE(cfg->GetPlacement("p"), nullptr);
}

TEST(ConfigAdsDetailTest, GetNativeParam) {
    ConfigAdsDetail d;
    EXPECT_EQ(d.GetNativeParam(0, 7), 7);  // no params at all
    d.nativeParams = std::vector<int32_t>{4};
    // With one parameter, index 1 is past the end and index -1 before the start; both give the
    // caller's default.
    EXPECT_EQ(d.GetNativeParam(1, 5), 5);
    EXPECT_EQ(d.GetNativeParam(0, 5), 4);
    EXPECT_EQ(d.GetNativeParam(-1, 5), 5);
    d.nativeParams = std::vector<int32_t>{3, -2};
    // Index 1 exists, so the default of 5 is not used; the stored -2 is raised to 0.
    EXPECT_EQ(d.GetNativeParam(1, 5), 0);
}

TEST(ConfigAdsDetailTest, PredicatesAndText) {
    struct Case {
        AdsFormat format;
        NativeLayoutType layout;
        bool fullscreen, fullscreenNative, split, collap, fixed, view;
        const char* text;
    };
    using L = NativeLayoutType;
    // The layout counts only when the format is Native: the Inter row has Collapsible set, yet no
    // native predicate holds and its text omits the layout. Native without a layout is neither
    // fullscreen nor a view.
    const Case cases[] = {
        {AdsFormat::Banner, L::None, false, false, false, false, false, true, "Admob/Banner"},
        {AdsFormat::Mrec, L::None, false, false, false, false, false, true, "Admob/Mrec"},
        {AdsFormat::AppOpen, L::None, true, false, false, false, false, false, "Admob/AppOpen"},
        {AdsFormat::Inter, L::Collapsible, true, false, false, false, false, false, "Admob/Inter"},
        {AdsFormat::Reward, L::None, true, false, false, false, false, false, "Admob/Reward"},
        {AdsFormat::Native, L::FullscreenSingleAds, true, true, false, false, false, false,
         "Admob/Native/FullscreenSingleAds/None"},
        {AdsFormat::Native, L::FullscreenSplitAds, true, true, true, false, false, false,
         "Admob/Native/FullscreenSplitAds/None"},
        {AdsFormat::Native, L::Collapsible, false, false, false, true, false, true, "Admob/Native/Collapsible/None"},
        {AdsFormat::Native, L::FixedInScreen, false, false, false, false, true, true,
         "Admob/Native/FixedInScreen/None"},
        {AdsFormat::Native, L::None, false, false, false, false, false, false, "Admob/Native/None/None"},
    };
    for (const auto& c : cases) {
        ConfigAdsDetail d;
        d.format = c.format;
        d.nativeLayoutType = c.layout;
        EXPECT_EQ(d.IsFullscreen(), c.fullscreen) << c.text;
        EXPECT_EQ(d.IsFullscreenNative(), c.fullscreenNative) << c.text;
        EXPECT_EQ(d.IsSplitNative(), c.split) << c.text;
        EXPECT_EQ(d.IsCollapNative(), c.collap) << c.text;
        EXPECT_EQ(d.IsFixedNative(), c.fixed) << c.text;
        // This predicate has no column of its own because it is the collapsible and fixed cases
        // taken together.
        EXPECT_EQ(d.IsViewNative(), c.collap || c.fixed) << c.text;
        EXPECT_EQ(d.IsView(), c.view) << c.text;
        EXPECT_EQ(d.ToString(), c.text);
    }
}

TEST(UltilsFuntionTest, ParseEnumIgnoresCaseAndRefusesOthers) {
    EXPECT_EQ(UltilsFuntion::ParseEnum<AdsFormat>("reWARD"), AdsFormat::Reward);
    // The whole name has to match: "Rewarded" begins with a valid name but throws, and no default
    // member is returned.
    EXPECT_THROW(UltilsFuntion::ParseEnum<AdsFormat>("Rewarded"), std::invalid_argument);
}

TEST(UltilsFuntionTest, LoadTextFileOfMissingResourceIsEmpty) {
    // A missing resource gives empty text and no exception. Passed on to ConfigAds::FromJson, such
    // text yields null without a log line.
    EXPECT_EQ(UltilsFuntion::LoadTextFile("NoSuchFolder/noSuchText"), "");
}
