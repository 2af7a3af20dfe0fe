/*
 * Checks the step that turns a layout template into finished JSON for a native ad. A template is
 * read through the text loader and cached by name, then plan values, colour and screen sizes in dp
 * replace the tokens, and ratio tokens such as {W:0.5} are worked out last. The screen, the
 * display density, the orientation and the colour are global inputs, so the fixture sets a known
 * screen before a test and restores them all afterwards. The last test runs the shipped templates
 * through the same path and into the simulated renderer.
 */
#include <gtest/gtest.h>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Services/JavaBridge.h"
#include "Engine/Services/SimulatedNativeLayout.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

using namespace LibAds;

namespace {

class NativeLayoutTest : public ::testing::Test {
protected:
    // At density 2.75 this screen measures 1080 / 2.75 = 392.7 and 2340 / 2.75 = 850.9, which
    // round to the 393 and 851 dp expected below.
    void SetUp() override {
        Engine::Screen::SetSize(1080, 2340);
        Engine::JavaBridge::SetDisplayDensity(2.75f);
    }
    void TearDown() override {
        UltilsFuntion::SetTextLoaderForTesting(nullptr);
        // Templates are cached by name, and several tests serve different text under the same name
        // "t"; without this a later test would get the earlier text.
        AdmobNative::ClearLayoutCacheForTesting();
        AdmobNative::layoutOrientation = NativeLayoutOrientation::Auto;
        AdmobNative::CollapCtaColor = "#FF2E6E";
        Engine::JavaBridge::Reset();
        Engine::Screen::Reset();
    }
    // Serves one template under "t" and counts its reads.
    void Serve(std::string text) {
        // The lambda holds a pointer to the fixture for the counter, so it must not outlive the
        // test; TearDown removes it.
        UltilsFuntion::SetTextLoaderForTesting([this, text](std::string_view path) -> std::optional<std::string> {
            if (path != "t") return std::nullopt;
            ++reads;
            return text;
        });
    }
    int reads = 0;
};

} // namespace

TEST_F(NativeLayoutTest, ScreenSizesFollowTheLayoutOrientationNotTheDevice) {
    Serve("{SCREEN_W} {SCREEN_H} {CONTENT_W}");
    // Auto gives portrait sizes even on a wide screen, so the shorter side becomes the width.
    // Content width is 32 less than the width: 393 gives 361 and 851 gives 819. The tiny screen
    // gives 50 / 2.75 = 18 dp, and 18 - 32 is held at 0.
    struct Case {
        int w, h;
        NativeLayoutOrientation orientation;
        const char* expected;
    } cases[] = {
        {1080, 2340, NativeLayoutOrientation::Auto, "393 851 361"},
        {2340, 1080, NativeLayoutOrientation::Auto, "393 851 361"},
        {2340, 1080, NativeLayoutOrientation::Portrait, "393 851 361"},
        {1080, 2340, NativeLayoutOrientation::Landscape, "851 393 819"},
        {50, 60, NativeLayoutOrientation::Auto, "18 22 0"},  // content width never below 0
    };
    for (const Case& c : cases) {
        Engine::Screen::SetSize(c.w, c.h);
        AdmobNative::layoutOrientation = c.orientation;
        EXPECT_EQ(AdmobNative::BuildLayoutJson("t", CloseButtonPlan{}).value_or("none"), c.expected)
            << c.w << "x" << c.h;
    }
    // Five builds cost one read because the raw template is cached, not the result; caching the
    // result would have repeated the first sizes.
    EXPECT_EQ(reads, 1);
}

TEST_F(NativeLayoutTest, PlanTokensAndColourAreReplacedEverywhereThenRatios) {
    // Token names are case sensitive, so {close_size} survives. The ratios use the rounded dp
    // sizes: 393 * 0.5 = 196.5 and 851 * 0.5 = 425.5 go to the even neighbours 196 and 426.
    Serve("{CLOSE_SIZE},{CLOSE_SIZE},{COUNTDOWN},{CLOSE_TEXT_SIZE},{CLOSE_RADIUS},{CLOSE_GRAVITY},"
          "{CLOSE_MARGIN},{CTA_COLOR},{W:0.5},{H:0.5},{close_size}");
    AdmobNative::CollapCtaColor = "#2E6EFF";
    const CloseButtonPlan plan{7, 30, 12, 15, 85, 9, false};
    EXPECT_EQ(AdmobNative::BuildLayoutJson("t", plan).value_or("none"),
              "30,30,7,12,15,85,9,#2E6EFF,196,426,{close_size}");
}

// A ratio is plain digits with an optional fraction, and the whole part may be left out. A sign,
// an exponent, a trailing dot or a second dot makes the token invalid, and it is then copied
// through unchanged instead of failing the build.
TEST_F(NativeLayoutTest, RatioTokens) {
    // Halves round to even, so 361 gives 180 and 363 gives 182, while 393 * 0.25 = 98.25 gives 98.
    // Results are held between 0 and the largest int32 value. The 100000-digit cases check that
    // length alone neither breaks the scan nor turns an invalid token into a valid one.
    struct Case {
        std::string text;
        int32_t w, h;
        std::string expected;
    } cases[] = {
        {"{W:0.5}", 361, 0, "180"},  // 180.5 rounds to even
        {"{W:0.5}", 363, 0, "182"},
        {"{W:.25}", 393, 0, "98"},
        {"{H:1}", 0, 851, "851"},
        {"a{W:1.5}b{H:0.1}c", 10, 100, "a15b10c"},
        {"{W:-1}", 393, 851, "{W:-1}"},
        {"{W:1e3}", 393, 851, "{W:1e3}"},
        {"{W:1.}", 393, 851, "{W:1.}"},
        {"{X:1}", 393, 851, "{X:1}"},
        {"{W:0.5}", -10, 0, "0"},  // a negative result becomes 0
        {"{W:3000000000}", 393, 0, "2147483647"},
        {"{W:9999999999999999999999999999999999999999999999}", 393, 0, "2147483647"},
        {"{H:0000.0000}", 0, 851, "0"},
        {"{{W:1}}{H:1.2.3}{W:", 10, 5, "{10}{H:1.2.3}{W:"},
        {"x{W:" + std::string(100000, '9') + "}y", 393, 0, "x2147483647y"},  // once overflowed the stack
        {"{W:" + std::string(100000, '9') + "x}", 393, 0, "{W:" + std::string(100000, '9') + "x}"},
        {"", 1, 1, ""},
        {"no tokens", 1, 1, "no tokens"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdmobNative::ReplaceRatioTokens(c.text, c.w, c.h), c.expected) << c.text;
    }
}

TEST_F(NativeLayoutTest, DensityFallsBackToTheScreenDpi) {
    // A positive density is used as it is. Zero or less falls back to dpi / 160, so 480 gives 3.0,
    // and 100 gives 0.625, which is lifted to the minimum 0.75. A failing query uses the same
    // fallback, 440 / 160 = 2.75, and is the one case that logs.
    struct Case {
        std::optional<float> density;
        bool fail;
        float dpi;
        float expected;
        bool warned;
    } cases[] = {
        {2.75f, false, 100, 2.75f, false},
        {0.0f, false, 100, 0.75f, false},  // 0.625 is raised
        {0.0f, false, 160, 1.0f, false},  // (the engine's screen never reports a dpi of 0)
        {-1.0f, false, 480, 3.0f, false},
        {std::nullopt, false, 320, 2.0f, false},  // the activity's own answer: dpi / 160
        {2.75f, true, 440, 2.75f, true},
    };
    for (const Case& c : cases) {
        Engine::JavaBridge::SetDisplayDensity(c.density);
        // Set in every round, with nullopt clearing it, so that a failure cannot carry over into a
        // later case.
        Engine::JavaBridge::FailDisplayMetrics(c.fail ? std::optional<std::string>("no activity") : std::nullopt);
        Engine::Screen::SetDpi(c.dpi);
        Engine::LogCapture log;
        EXPECT_FLOAT_EQ(AdmobNative::GetDisplayDensity(), c.expected) << c.dpi;
        EXPECT_EQ(log.Contains("[AdmobNative] khong doc duoc density: no activity"), c.warned);
    }
}

TEST_F(NativeLayoutTest, MissingTemplateFailsOnEveryCallAndEmptyNameGivesNone) {
    UltilsFuntion::SetTextLoaderForTesting([this](std::string_view) -> std::optional<std::string> {
        ++reads;
        return std::nullopt;
    });
    for (int i = 0; i < 2; ++i) {
        Engine::LogCapture log;
        EXPECT_FALSE(AdmobNative::BuildLayoutJson("nope", CloseButtonPlan{}));
        EXPECT_TRUE(log.Contains("[AdmobNative] khong tim thay layout Resources/nope"));
    }
    // A miss is not cached: two calls make two reads, so a template that appears later can still
    // be found.
    EXPECT_EQ(reads, 2);
    EXPECT_FALSE(AdmobNative::BuildLayoutJson("", CloseButtonPlan{}));
    EXPECT_EQ(reads, 2);
}

TEST_F(NativeLayoutTest, ShippedTemplatesBecomeJsonWithNoTokenLeft) {
    const std::string names[] = {
        AdmobNative::layoutFullScreenResource,          AdmobNative::layoutFullScreenLandscapeResource,
        AdmobNative::layoutInlineResource,              AdmobNative::layoutCollapBannerResource,
        AdmobNative::layoutCollapBannerPortrait1Resource, AdmobNative::layoutCollapBannerLandscapeResource,
    };
    for (const std::string& name : names) {
        const auto text = AdmobNative::BuildLayoutJson(name, AdmobNative::BuildCollapClosePlan(3));
        ASSERT_TRUE(text) << name;
        // With exceptions turned off a bad text comes back as a discarded value, so the failure
        // message can print the template. An unquoted token left in place of a number would make
        // the parse fail here.
        const auto j = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << name << "\n" << *text;
        for (const char* part : {"media", "icon", "headline", "body", "cta", "close"}) {
            EXPECT_TRUE(j.contains(part)) << name << " " << part;
        }
        EXPECT_EQ(j["close"]["countdown"], 3) << name;
        EXPECT_EQ(j["cta"]["color"], "#FF2E6E") << name;
        // The simulated module draws every one of them.
        std::string error;
        // Valid JSON is not enough, since the renderer also has its own rules for kinds, ranges
        // and colours.
        const auto layout = Engine::SimulatedNativeLayout::Parse(*text, error);
        ASSERT_TRUE(layout) << name << ": " << error;
        EXPECT_EQ(layout->close.countdown, 3) << name;
        EXPECT_GT(layout->width, 0) << name;
    }
}
