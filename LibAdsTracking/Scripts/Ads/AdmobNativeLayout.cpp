/*
 * Works out how native ads look, without showing any. BuildLayoutJson takes a template from the
 * cache, fills in the plain tokens and then the ratio tokens, and gets the numbers for the close
 * button from a plan built beforehand. The remaining methods choose layout names and the
 * decoration values of collapsibles from the layout orientation. The template cache is shared and
 * takes no lock, so callers have to stay on one thread.
 */
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Services/JavaBridge.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

namespace LibAds {
namespace {

// Created on the first call, so it is ready even for code that runs during static initialisation.
std::map<std::string, std::string>& LayoutCache() {
    static std::map<std::string, std::string> cache;
    return cache;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The ratio token "{W:<number>}" or "{H:<number>}" starting at `at` (number: digits with at most
// one '.', ending in a digit): its side, number and end. A scan rather than std::regex, whose
// recursive matcher overflows the stack on a number some ten thousand digits long.
bool RatioTokenAt(std::string_view text, size_t at, char& side, std::string_view& number, size_t& end) {
    // Five characters is the shortest token, as in {W:1}. The length is tested first so that the
    // reads up to at + 2 stay inside the text; at must not lie beyond its end, or the unsigned
    // subtraction wraps.
    if (text.size() - at < 5 || text[at] != '{' || (text[at + 1] != 'W' && text[at + 1] != 'H') || text[at + 2] != ':') {
        return false;
    }
    const size_t first = at + 3;
    size_t i = first, dots = 0;
    while (i < text.size() && (IsDigit(text[i]) || text[i] == '.')) dots += text[i++] == '.';
    // Refuses {W:}, {W:5.}, {W:1.2.3} and a token that is never closed, but accepts {W:.5}. The
    // end of the text has to be ruled out before text[i] is read.
    if (i == first || i == text.size() || text[i] != '}' || dots > 1 || !IsDigit(text[i - 1])) return false;
    side = text[at + 1];
    number = text.substr(first, i - first);
    end = i + 1;
    return true;
}

// Nearest integer, halves to even (the default rounding mode), kept inside int32: a huge product
// clamps to the largest value, a negative one (or NaN) becomes 0.
int32_t RoundClamped(float value) {
    // Written as a negation so that NaN, which fails every comparison, is caught here and never
    // reaches the cast.
    if (!(value > 0.0f)) return 0;
    // The limit is compared as a double because float cannot hold 2147483647 and would round it up
    // to 2147483648, which no longer fits in int32.
    constexpr double kMax = static_cast<double>(std::numeric_limits<int32_t>::max());
    const double v = static_cast<double>(value);
    if (v >= kMax) return std::numeric_limits<int32_t>::max();
    // 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int32_t>(std::nearbyint(v));
}

void ReplaceAll(std::string& text, std::string_view token, std::string_view value) {
    // The search resumes after the inserted value, so a value that contains the token itself
    // cannot loop. The token must not be empty, since an empty one is found everywhere.
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
}

// The pointer stays valid while other templates are added, because a std::map does not move its
// elements, but not after ClearLayoutCacheForTesting. A missing or empty text is not cached, so
// each later call tries to load it again and logs again.
const std::string* Template(const std::string& name) {
    auto& cache = LayoutCache();
    if (auto it = cache.find(name); it != cache.end()) return &it->second;
    std::string text = UltilsFuntion::LoadTextFile(name);
    if (text.empty()) {
        Engine::Debug::LogError("[AdmobNative] khong tim thay layout Resources/" + name);
        return nullptr;
    }
    return &cache.emplace(name, std::move(text)).first->second;
}

} // namespace

bool AdmobNative::IsLandscapeLayout() { return layoutOrientation == NativeLayoutOrientation::Landscape; }

const std::string& AdmobNative::FullScreenLayoutResource() {
    return IsLandscapeLayout() ? layoutFullScreenLandscapeResource : layoutFullScreenResource;
}

bool AdmobNative::IsCollapPortrait1() { return !IsLandscapeLayout() && CollapPortraitLayoutType == 1; }

const std::string& AdmobNative::CollapLayoutResource() {
    if (IsLandscapeLayout()) return layoutCollapBannerLandscapeResource;
    return IsCollapPortrait1() ? layoutCollapBannerPortrait1Resource : layoutCollapBannerResource;
}

int32_t AdmobNative::CollapLayoutTypeForNative() { return IsCollapPortrait1() ? 1 : 0; }

std::optional<std::string> AdmobNative::BuildLayoutJson(const std::string& resourceName, const CloseButtonPlan& plan) {
    if (resourceName.empty()) return std::nullopt;
    const std::string* tmpl = Template(resourceName);
    if (!tmpl) return std::nullopt;

    // Greater than zero on each path of GetDisplayDensity, so the divisions below are defined.
    const float density = GetDisplayDensity();
    const int w = Engine::Screen::width();
    const int h = Engine::Screen::height();
    // The sides are ordered by length, so the sizes follow the chosen layout and not the way the
    // device is held. With 2400 x 1080 pixels at density 3, a portrait layout gets 360 x 800 dp in
    // either position.
    const int32_t longDp = RoundClamped(static_cast<float>(std::max(w, h)) / density);
    const int32_t shortDp = RoundClamped(static_cast<float>(std::min(w, h)) / density);
    const int32_t screenW = IsLandscapeLayout() ? longDp : shortDp;
    const int32_t screenH = IsLandscapeLayout() ? shortDp : longDp;

    // A copy, so the cached template keeps its tokens for the next plan.
    std::string text = *tmpl;
    ReplaceAll(text, "{SCREEN_W}", std::to_string(screenW));
    ReplaceAll(text, "{SCREEN_H}", std::to_string(screenH));
    // Leaves 32 dp of the width free, so 360 gives 328, and a screen narrower than that gives 0
    // rather than a negative width.
    ReplaceAll(text, "{CONTENT_W}", std::to_string(std::max(0, screenW - 32)));
    ReplaceAll(text, "{COUNTDOWN}", std::to_string(plan.countdownSeconds));
    ReplaceAll(text, "{CLOSE_SIZE}", std::to_string(plan.sizeDp));
    ReplaceAll(text, "{CLOSE_TEXT_SIZE}", std::to_string(plan.textSizeSp));
    ReplaceAll(text, "{CLOSE_RADIUS}", std::to_string(plan.cornerRadiusDp));
    ReplaceAll(text, "{CLOSE_GRAVITY}", std::to_string(plan.gravity));
    ReplaceAll(text, "{CLOSE_MARGIN}", std::to_string(plan.marginDp));
    ReplaceAll(text, "{CTA_COLOR}", CollapCtaColor);
    return ReplaceRatioTokens(text, screenW, screenH);
}

std::string AdmobNative::ReplaceRatioTokens(const std::string& json, int32_t widthDp, int32_t heightDp) {
    if (json.empty() || (json.find("{W:") == std::string::npos && json.find("{H:") == std::string::npos)) {
        return json;
    }
    std::string out;
    out.reserve(json.size());
    const std::string_view text(json);
    size_t last = 0;
    for (size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        char side = 0;
        std::string_view number;
        size_t end = 0;
        // Other braces of the JSON are passed over here; they are copied along with the text
        // before the next token or after the last one.
        if (!RatioTokenAt(text, at, side, number, end)) continue;
        out.append(text.substr(last, at - last));
        float ratio = 0.0f;
        // from_chars ignores the locale, so the point is read as the decimal sign on devices of
        // any language.
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), ratio);
        std::string value = "0";
        if (ec == std::errc::result_out_of_range) {
            // The token has no sign or exponent, so only a huge number overflows.
            ratio = std::numeric_limits<float>::infinity();
        }
        if (ec == std::errc() || ec == std::errc::result_out_of_range) {
            // Half of 361 dp is 180.5 and becomes 180. For a side of 0 dp, infinity times 0 is
            // NaN, which RoundClamped turns into 0.
            value = std::to_string(RoundClamped(ratio * static_cast<float>(side == 'W' ? widthDp : heightDp)));
        }
        out.append(value);
        last = end;
        // The loop adds 1, so the search continues right behind the token.
        at = end - 1;
    }
    out.append(text.substr(last));
    return out;
}

float AdmobNative::GetDisplayDensity() {
    try {
        const float density = Engine::JavaBridge::DisplayDensity();
        if (density > 0.0f) return density;
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[AdmobNative] khong doc duoc density: ") + e.what());
    }
    const float dpi = Engine::Screen::dpi() > 0.0f ? Engine::Screen::dpi() : 160.0f;
    // Android counts 1 dp as one pixel at 160 dpi, so 480 dpi gives 3. Below 120 dpi the result
    // stays at 0.75.
    return std::max(0.75f, dpi / 160.0f);
}

// A plan with isRealClose set has a fixed place at the top right; the other kind is smaller and
// gets a random corner and margin, so two calls with the same config can differ and one show
// should keep to one plan. With a countdown of 5 and a delay of 3, showRealClose counts 5 seconds
// and hideCloseDuringDelay alone counts 8. With neither, it is 8 if turnonForceShowClose is set,
// else 5.
CloseButtonPlan AdmobNative::BuildClosePlan(const FakeInterConfig& cfg) {
    CloseButtonPlan plan;
    if (cfg.showRealClose || cfg.hideCloseDuringDelay) {
        plan.countdownSeconds = cfg.showRealClose ? cfg.countdownSeconds
                                                  : AddSeconds(cfg.countdownSeconds, cfg.forceShowCloseDelay);
        plan.sizeDp = 44;
        plan.textSizeSp = 16;
        // Half of sizeDp, which makes the button round; the other branch keeps the same relation
        // with 15 and 30.
        plan.cornerRadiusDp = 22;
        plan.gravity = GravityTop + GravityRight;
        plan.marginDp = 12;
        plan.isRealClose = true;
    } else {
        plan.countdownSeconds = AddSeconds(cfg.countdownSeconds, cfg.turnonForceShowClose ? cfg.forceShowCloseDelay : 0);
        plan.sizeDp = 30;
        plan.textSizeSp = 12;
        plan.cornerRadiusDp = 15;
        plan.gravity = RandomCornerGravity();
        plan.marginDp = Engine::Random::Range(8, 22);
        plan.isRealClose = false;
    }
    // A negative number from the config would otherwise end up in the layout text as the
    // countdown.
    plan.countdownSeconds = std::max(0, plan.countdownSeconds);
    return plan;
}

CloseButtonPlan AdmobNative::BuildCollapClosePlan(int32_t countdownSeconds) {
    // The values are matched by position, so they have to follow the order of the fields in
    // CloseButtonPlan.
    return CloseButtonPlan{std::max(0, countdownSeconds), 30, 12, 15, GravityTop + GravityRight, 8, true};
}

int32_t AdmobNative::RandomCornerGravity() {
    switch (Engine::Random::Range(0, 4)) {
        case 0: return GravityTop + GravityLeft;
        case 1: return GravityTop + GravityRight;
        case 2: return GravityBottom + GravityLeft;
        // Being the default, this corner also guarantees that each drawn number yields a result.
        default: return GravityBottom + GravityRight;
    }
}

// In landscape there is an overlay in any case, and showOverlay only raises its height from 0.8 to
// 1.0. In portrait showOverlay decides whether there is one. The three outputs are written even
// when the result is false.
bool AdmobNative::ResolveCollapOverlay(bool showOverlay, int32_t& colorTop, int32_t& colorBottom, float& heightRatio) {
    if (IsLandscapeLayout()) {
        colorTop = CollapOverlayColorTop;
        colorBottom = CollapOverlayColorBottom;
        heightRatio = showOverlay ? CollapOverlayHeightRatioLandscapeOn : CollapOverlayHeightRatioLandscape;
        return true;
    }
    colorTop = CollapOverlayColorPortrait;
    colorBottom = CollapOverlayColorPortrait;
    heightRatio = CollapOverlayHeightRatioPortrait;
    return showOverlay;
}

float AdmobNative::CollapPanelInsetXRatio() {
    return IsLandscapeLayout() ? CollapPanelInsetXRatioLandscape : CollapPanelInsetXRatioPortrait;
}

void AdmobNative::CollapAdChoicesMargins(float& x, float& y) {
    if (IsLandscapeLayout()) {
        x = CollapAdChoicesMarginXRatioLandscape;
        y = CollapAdChoicesMarginYRatioLandscape;
    } else if (IsCollapPortrait1()) {
        x = CollapAdChoicesMarginXRatioPortrait1;
        y = CollapAdChoicesMarginYRatioPortrait1;
    } else {
        x = CollapAdChoicesMarginXRatioPortrait;
        y = CollapAdChoicesMarginYRatioPortrait;
    }
}

// While Portrait1 is in use the answer is -1 for any layout. Otherwise only a named layout that
// differs from the standard collapsible one gets a gravity, because the standard layout and an
// empty name also give -1.
int32_t AdmobNative::CollapBodyGravityFor(const std::string& layoutResource) {
    if (IsCollapPortrait1() || layoutResource.empty() || layoutResource == CollapLayoutResource()) return -1;
    return CollapBodyGravity;
}

void AdmobNative::ClearLayoutCacheForTesting() { LayoutCache().clear(); }

} // namespace LibAds
