/*
 * Checks how a native config entry is turned into the settings of a show. An entry's script type
 * and numeric parameters become a close config or a two-step config, and the close config becomes
 * a button plan with countdown, size, corner and margin. Other tests cover the
 * orientation-dependent decoration of collapsible ads and the random button colour. No ad is
 * loaded or shown. Random choices are checked by seeding the generator, drawing the expected
 * values, seeding again and running the code, so the order of draws is part of what is fixed here.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "Engine/Core/Random.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNativeStream.h"
#include "LibAdsTracking/Scripts/Ads/NativeCacheStream.h"

using namespace LibAds;
using S = NativeScriptType;
using Params = std::optional<std::vector<int32_t>>;

namespace {

// Missing parameters and an empty list are both possible inputs, which is why the argument is an
// optional vector.
ConfigAdsDetail Entry(S script, Params params, NativeLayoutType layout = NativeLayoutType::FullscreenSingleAds) {
    ConfigAdsDetail d;
    d.format = AdsFormat::Native;
    d.nativeLayoutType = layout;
    d.nativeScriptType = script;
    d.nativeParams = std::move(params);
    return d;
}

class NativeShowPlansTest : public ::testing::Test {
protected:
    // The orientation and the colour are static and would otherwise leak into the next test.
    void TearDown() override {
        AdmobNative::layoutOrientation = NativeLayoutOrientation::Auto;
        AdmobNative::CollapCtaColor = "#FF2E6E";
    }
};

} // namespace

TEST_F(NativeShowPlansTest, FakeInterCloseSettingsByScript) {
    const int32_t kBig = 2147483647;
    // The first parameter is the countdown and the second the delay, each 5 when absent. The delay
    // counts only for the two Delay scripts, so {7, 9} under None gives a countdown of 7 and a
    // delay of 0. Negative numbers become 0, and the largest int32 value passes unchanged.
    struct Case {
        S script;
        Params params;
        int32_t countdown;
        bool realClose, forceShow;
        int32_t delay;
        bool hidden;
    } cases[] = {
        {S::ForceShowClose, std::nullopt, 5, true, false, 0, false},
        {S::None, std::vector<int32_t>{7, 9}, 7, true, false, 0, false},
        {S::TwoStep, std::vector<int32_t>{}, 5, true, false, 0, false},
        {S::DelayHiddenClose, std::vector<int32_t>{3}, 3, false, true, 5, true},
        {S::DelayForceShowClose, std::vector<int32_t>{2, -4}, 2, false, true, 0, false},
        {S::DelayForceShowClose, std::vector<int32_t>{-1, kBig}, 0, false, true, kBig, false},
    };
    for (const Case& c : cases) {
        const FakeInterConfig cfg = AdmobNativeStream::BuildFakeInterConfig(Entry(c.script, c.params));
        SCOPED_TRACE(static_cast<int>(c.script));
        EXPECT_EQ(cfg.countdownSeconds, c.countdown);
        EXPECT_EQ(cfg.showRealClose, c.realClose);
        EXPECT_EQ(cfg.turnonForceShowClose, c.forceShow);
        EXPECT_EQ(cfg.forceShowCloseDelay, c.delay);
        EXPECT_EQ(cfg.hideCloseDuringDelay, c.hidden);
    }
}

TEST_F(NativeShowPlansTest, ThemeIsDrawnBeforeTheSplitLayoutAndBOnlyForSplitNatives) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Engine::Random::InitState(seed);
        // Draws what the code should draw, in the same order: theme first, then split layout. If
        // the code swapped the two, seeds where one value is below 0.5 and the other is not would
        // fail.
        const bool dark = Engine::Random::Value() < 0.5f;
        const bool layoutB = Engine::Random::Value() < 0.5f;
        // Back to the start of the sequence, so that the builder sees the same two values.
        Engine::Random::InitState(seed);
        ConfigAdsDetail split = Entry(S::None, std::nullopt, NativeLayoutType::FullscreenSplitAds);
        split.nativeTheme = NativeTheme::Random;
        split.nativeSplitLayout = NativeSplitLayout::Random;
        const FakeInterConfig cfg = AdmobNativeStream::BuildFakeInterConfig(split);
        EXPECT_EQ(cfg.darkTheme, dark) << seed;
        EXPECT_EQ(cfg.splitLayoutB, layoutB) << seed;
    }
    // Layout B is requested in every case but takes effect only when the entry is both a split
    // layout and a native format. The theme follows the entry in all of them.
    struct Case {
        NativeLayoutType layout;
        AdsFormat format;
        NativeTheme theme;
        bool dark, layoutB;
    } cases[] = {
        {NativeLayoutType::FullscreenSplitAds, AdsFormat::Native, NativeTheme::Dark, true, true},
        {NativeLayoutType::FullscreenSingleAds, AdsFormat::Native, NativeTheme::Light, false, false},
        {NativeLayoutType::Collapsible, AdsFormat::Native, NativeTheme::Dark, true, false},
        {NativeLayoutType::FullscreenSplitAds, AdsFormat::Inter, NativeTheme::Light, false, false},
    };
    for (const Case& c : cases) {
        ConfigAdsDetail d = Entry(S::None, std::nullopt, c.layout);
        d.format = c.format;
        d.nativeTheme = c.theme;
        d.nativeSplitLayout = NativeSplitLayout::B;
        const FakeInterConfig cfg = AdmobNativeStream::BuildFakeInterConfig(d);
        EXPECT_EQ(cfg.darkTheme, c.dark) << static_cast<int>(c.layout);
        EXPECT_EQ(cfg.splitLayoutB, c.layoutB) << static_cast<int>(c.layout);
    }
}

TEST_F(NativeShowPlansTest, TwoStepSettingsAndViewCountdown) {
    // The step countdown defaults to 6 and the auto-next delay to 3, each on its own: {4} changes
    // the first and keeps the second. The script type decides only whether the config is enabled;
    // ForceShowClose still has its numbers read.
    struct TwoStepCase {
        S script;
        Params params;
        bool enabled;
        int32_t step, autoNext;
    } twoStep[] = {
        {S::TwoStep, std::nullopt, true, 6, 3},
        {S::TwoStep, std::vector<int32_t>{4}, true, 4, 3},
        {S::ForceShowClose, std::vector<int32_t>{4, 2}, false, 4, 2},
        {S::TwoStep, std::vector<int32_t>{-2, -2}, true, 0, 0},
    };
    for (const TwoStepCase& c : twoStep) {
        const TwoStepConfig cfg = AdmobNativeStream::BuildTwoStepConfig(Entry(c.script, c.params));
        EXPECT_EQ(cfg.enabled, c.enabled);
        EXPECT_EQ(cfg.stepCountdownSeconds, c.step);
        EXPECT_EQ(cfg.autoNextDelaySeconds, c.autoNext);
    }
    // DelayForceShowClose adds both numbers, 4 + 6 = 10, while ForceShowClose takes the first
    // alone and the other scripts listed give 0. Missing numbers count as 0 here, not as the
    // defaults used for full-screen shows. The last case checks that the sum stops at the int32
    // maximum and does not wrap.
    struct ViewCase {
        S script;
        Params params;
        int32_t countdown;
    } view[] = {
        {S::DelayForceShowClose, std::vector<int32_t>{4, 6}, 10},
        {S::ForceShowClose, std::vector<int32_t>{4, 6}, 4},
        {S::DelayHiddenClose, std::vector<int32_t>{4, 6}, 0},
        {S::TwoStep, std::vector<int32_t>{4, 6}, 0},
        {S::ForceShowClose, std::nullopt, 0},
        {S::DelayForceShowClose, std::vector<int32_t>{4}, 4},
        {S::DelayForceShowClose, std::vector<int32_t>{2147483647, 2147483647}, 2147483647},
    };
    for (const ViewCase& c : view) {
        EXPECT_EQ(NativeCacheStream::ViewCloseCountdown(Entry(c.script, c.params, NativeLayoutType::Collapsible)),
                  c.countdown)
            << static_cast<int>(c.script);
    }
}

TEST_F(NativeShowPlansTest, ClosePlans) {
    // Goes through the same two steps as a real show, from entry to close config to button plan,
    // so the defaults and clamping of the first step reach the second.
    const auto planFor = [](S script, Params params) {
        return AdmobNative::BuildClosePlan(AdmobNativeStream::BuildFakeInterConfig(Entry(script, params)));
    };
    const CloseButtonPlan real = planFor(S::ForceShowClose, std::vector<int32_t>{4});
    EXPECT_EQ(real.countdownSeconds, 4);
    EXPECT_TRUE(real.isRealClose);
    // The real close button has fixed values and draws nothing at random. Its corner radius of 22
    // is half the 44 dp size, which makes it round.
    EXPECT_EQ(std::tie(real.sizeDp, real.textSizeSp, real.cornerRadiusDp, real.gravity, real.marginDp),
              std::make_tuple(44, 16, 22, 53, 12));
    // Countdown and delay are merged into one wait, 2 + 3 = 5. The button is hidden during the
    // delay, so the plan counts as a real close with the large size, although the config itself
    // has showRealClose off.
    const CloseButtonPlan hidden = planFor(S::DelayHiddenClose, std::vector<int32_t>{2, 3});
    EXPECT_EQ(hidden.countdownSeconds, 5);
    EXPECT_TRUE(hidden.isRealClose);
    EXPECT_EQ(hidden.sizeDp, 44);

    constexpr int32_t kCorners[] = {51, 53, 83, 85};
    std::set<int32_t> corners, margins;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        Engine::Random::InitState(seed);
        // The corner index is drawn before the margin. The upper bound of an integer range is
        // exclusive, so the index is 0 to 3 and the margin 8 to 21.
        const int corner = Engine::Random::Range(0, 4);
        const int margin = Engine::Random::Range(8, 22);
        Engine::Random::InitState(seed);
        const CloseButtonPlan fake = planFor(S::DelayForceShowClose, std::vector<int32_t>{2, 3});
        EXPECT_EQ(fake.countdownSeconds, 5);
        EXPECT_FALSE(fake.isRealClose);
        // A fake close is smaller than the real one, and only its corner and margin vary from show
        // to show.
        EXPECT_EQ(std::tie(fake.sizeDp, fake.textSizeSp, fake.cornerRadiusDp), std::make_tuple(30, 12, 15));
        EXPECT_EQ(fake.gravity, kCorners[corner]) << seed;
        EXPECT_EQ(fake.marginDp, margin) << seed;
        corners.insert(fake.gravity);
        margins.insert(fake.marginDp);
    }
    // Over the 200 seeds all four corners and both ends of the margin range must turn up; a wrong
    // bound would be noticed here.
    EXPECT_EQ(corners, (std::set<int32_t>{51, 53, 83, 85}));
    EXPECT_EQ(*margins.begin(), 8);
    EXPECT_EQ(*margins.rbegin(), 21);

    FakeInterConfig negative;
    // Set directly on the config, since the entry builder would already have turned -3 into 0. The
    // plan builder has to clamp by itself too.
    negative.countdownSeconds = -3;
    EXPECT_EQ(AdmobNative::BuildClosePlan(negative).countdownSeconds, 0);
    // The collapsible plan has the small size of the fake button but is a real close, with a fixed
    // corner and margin instead of random ones.
    const CloseButtonPlan view = AdmobNative::BuildCollapClosePlan(-2);
    EXPECT_EQ(std::tie(view.countdownSeconds, view.sizeDp, view.textSizeSp, view.cornerRadiusDp, view.gravity,
                       view.marginDp, view.isRealClose),
              std::make_tuple(0, 30, 12, 15, 53, 8, true));
}

TEST_F(NativeShowPlansTest, CollapsibleDecorationByOrientation) {
    // As an unsigned 32-bit value this is 0xBA000000; the -16777216 used for landscape below is
    // 0xFF000000.
    EXPECT_EQ(AdmobNative::CollapOverlayColorPortrait, -1174405120);
    // Auto behaves as Portrait. There the request decides whether the overlay is shown, yet the
    // colours and height are filled in either way. In Landscape the overlay is shown even when not
    // asked for, and the request only changes the height from 0.8 to 1.0.
    struct Case {
        NativeLayoutOrientation orientation;
        bool ask, shown;
        int32_t top, bottom;
        float height, inset, choicesX, choicesY;
        const char* collapResource;
        const char* fullResource;
    } cases[] = {
        {NativeLayoutOrientation::Auto, true, true, -1174405120, -1174405120, 1.0f, 0.0f, -1, -1,
         "nativeLayoutCollapBannerPortrait1", "nativeLayoutFullscreen"},
        {NativeLayoutOrientation::Portrait, false, false, -1174405120, -1174405120, 1.0f, 0.0f, -1, -1,
         "nativeLayoutCollapBannerPortrait1", "nativeLayoutFullscreen"},
        {NativeLayoutOrientation::Landscape, true, true, 0, -16777216, 1.0f, 0.25f, 0.2584f, 0.0157f,
         "nativeLayoutCollapBannerLandscape", "nativeLayoutFullscreenLandscape"},
        {NativeLayoutOrientation::Landscape, false, true, 0, -16777216, 0.8f, 0.25f, 0.2584f, 0.0157f,
         "nativeLayoutCollapBannerLandscape", "nativeLayoutFullscreenLandscape"},
    };
    for (const Case& c : cases) {
        AdmobNative::layoutOrientation = c.orientation;
        // The starting values match no expected result, so a case passes only if the functions
        // really write their outputs.
        int32_t top = 1, bottom = 1;
        float height = -1, x = 0, y = 0;
        // Doubling the orientation and adding the flag gives each combination its own number in a
        // failure message.
        SCOPED_TRACE(static_cast<int>(c.orientation) * 2 + c.ask);
        EXPECT_EQ(AdmobNative::ResolveCollapOverlay(c.ask, top, bottom, height), c.shown);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
        EXPECT_FLOAT_EQ(height, c.height);
        EXPECT_FLOAT_EQ(AdmobNative::CollapPanelInsetXRatio(), c.inset);
        AdmobNative::CollapAdChoicesMargins(x, y);
        EXPECT_FLOAT_EQ(x, c.choicesX);
        EXPECT_FLOAT_EQ(y, c.choicesY);
        EXPECT_EQ(AdmobNative::CollapLayoutResource(), c.collapResource);
        EXPECT_EQ(AdmobNative::FullScreenLayoutResource(), c.fullResource);
        EXPECT_EQ(AdmobNative::CollapLayoutTypeForNative(), c.orientation == NativeLayoutOrientation::Landscape ? 0 : 1);
    }
}

TEST_F(NativeShowPlansTest, BodyGravityOnlyForGameLayoutsOutsidePortraitType1) {
    // A gravity of 83 is returned only for a game's own layout in Landscape. The built-in
    // landscape layout and every case in Auto get -1.
    struct Case {
        NativeLayoutOrientation orientation;
        const char* resource;
        int32_t gravity;
    } cases[] = {
        {NativeLayoutOrientation::Auto, "nativeLayoutCollapBanner", -1},
        {NativeLayoutOrientation::Auto, "myGameLayout", -1},
        {NativeLayoutOrientation::Landscape, "myGameLayout", 83},
        {NativeLayoutOrientation::Landscape, "nativeLayoutCollapBannerLandscape", -1},
        {NativeLayoutOrientation::Landscape, "", -1},
    };
    for (const Case& c : cases) {
        AdmobNative::layoutOrientation = c.orientation;
        EXPECT_EQ(AdmobNative::CollapBodyGravityFor(c.resource), c.gravity) << c.resource;
    }
}

TEST_F(NativeShowPlansTest, CtaColourIsDrawnFromTheEngineList) {
    std::set<std::string> seen;
    // The seed makes the 50 draws repeatable. Collecting them in a set proves both that each
    // colour can come up and that no third one does.
    Engine::Random::InitState(7);
    for (int i = 0; i < 50; ++i) {
        NativeCacheStream::RandomizeCollapCtaColor();
        seen.insert(AdmobNative::CollapCtaColor);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"#FF2E6E", "#2E6EFF"}));
}
