/*
 * Simulates full-screen ads and banner and MREC views, with events raised directly on the calling
 * thread. Requests become timers on the schedule, and Poll runs the due ones, which update the
 * state and then raise the event. Full-screen state is kept by format and ad unit id, views by
 * kind and id, so one id can serve several formats. Timers and screen callbacks carry these keys
 * and look the state up again. State is updated before an event is raised, because handlers may
 * call back into the network.
 */
#include "Engine/Services/SimulatedApplovinNetwork.h"

#include "Engine/Core/Time.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Runtime/Runtime.h"

namespace Engine {
namespace {

// LoadAd compares this parameter's value with exactly "true"; other values leave the retries on.
constexpr const char* kDisableAutoRetries = "disable_auto_retries";

SimulatedAdScreen::FullscreenKind KindOf(SimulatedAdFormat f) {
    switch (f) {
        case SimulatedAdFormat::Rewarded: return SimulatedAdScreen::FullscreenKind::Rewarded;
        case SimulatedAdFormat::AppOpen: return SimulatedAdScreen::FullscreenKind::AppOpen;
        case SimulatedAdFormat::Interstitial: break;
    }
    // Interstitial leaves the switch by break, so this return also covers a value outside the
    // enum.
    return SimulatedAdScreen::FullscreenKind::Interstitial;
}

// These names go into the format field of SimulatedAdInfo. They differ from the labels that
// SimulatedAdFormatLabel gives for the text on screen.
const char* FormatName(SimulatedAdFormat f) {
    switch (f) {
        case SimulatedAdFormat::Rewarded: return "REWARDED";
        case SimulatedAdFormat::AppOpen: return "APP_OPEN";
        case SimulatedAdFormat::Interstitial: break;
    }
    return "INTER";
}

} // namespace

SimulatedApplovinNetwork& SimulatedApplovinNetwork::Instance() {
    static SimulatedApplovinNetwork* network = [] {
        // The instance is never deleted, so the poll hook, the timers and the click handlers can
        // hold plain pointers to it or its members.
        auto* n = new SimulatedApplovinNetwork();
        Runtime::Get().onServicePoll.Add([n] { n->Poll(); });
        return n;
    }();
    return *network;
}

SimulatedApplovinNetwork::SimulatedApplovinNetwork() {
    settings_ = SimulatedNetworkSettings::Load("applovin");
    random_.Seed(settings_.seed);
}

// Besides the state, this removes all event subscribers, so a test must subscribe again after each
// reset.
void SimulatedApplovinNetwork::ResetForTesting(const SimulatedNetworkSettings& settings) {
    settings_ = settings;
    random_.Seed(settings_.seed);
    schedule_.Clear();
    extras_.clear();
    unitExtras_.clear();
    fullscreen_.clear();
    for (auto& v : views_) {
        // The screen views must go before views_ is cleared, since the tokens are stored only
        // there.
        if (v.screenView != 0) SimulatedAdScreen::RemoveView(v.screenView);
    }
    views_.clear();
    loads_.clear();
    initializeCalls_ = 0;
    initialized_ = false;
    for (FullscreenEvents* e : {&interstitial, &rewarded, &appOpen}) {
        e->onLoaded.Clear();
        e->onLoadFailed.Clear();
        e->onDisplayFailed.Clear();
        e->onHidden.Clear();
        e->onRevenuePaid.Clear();
        e->onReceivedReward.Clear();
    }
    for (ViewEvents* e : {&banner, &mrec}) {
        e->onLoaded.Clear();
        e->onLoadFailed.Clear();
        e->onClicked.Clear();
        e->onRevenuePaid.Clear();
    }
    onSdkInitialized.Clear();
}

// --- Parameters and start-up ---

void SimulatedApplovinNetwork::SetExtraParameter(const std::string& key, const std::string& value) {
    extras_[key] = value;
}

std::string SimulatedApplovinNetwork::ExtraParameter(const std::string& key) const {
    auto it = extras_.find(key);
    return it == extras_.end() ? std::string() : it->second;
}

void SimulatedApplovinNetwork::SetAdUnitExtraParameter(SimulatedAdFormat format, const std::string& adUnitId,
                                                       const std::string& key, const std::string& value) {
    // The key joins format, unit id and parameter name, so the same unit id can hold different
    // values for two formats. Setting a value again replaces the old one.
    unitExtras_[{{format, adUnitId}, key}] = value;
}

std::string SimulatedApplovinNetwork::AdUnitExtraParameter(SimulatedAdFormat format, const std::string& adUnitId,
                                                           const std::string& key) const {
    auto it = unitExtras_.find({{format, adUnitId}, key});
    // A parameter that was never set and one set to an empty string look the same to the caller.
    return it == unitExtras_.end() ? std::string() : it->second;
}

void SimulatedApplovinNetwork::InitializeSdk() {
    ++initializeCalls_;
    // Only the first call can schedule the start, so repeated calls during the delay do not raise
    // the event twice. A first call made while initNeverCompletes is set uses up that chance until
    // a reset.
    if (initialized_ || settings_.initNeverCompletes || initializeCalls_ > 1) return;
    schedule_.After(settings_.initDelaySeconds, [this] {
        // Set before the event, so handlers already see IsInitialized return true.
        initialized_ = true;
        onSdkInitialized();
    });
}

// --- Full-screen ads ---

SimulatedApplovinNetwork::FullscreenEvents& SimulatedApplovinNetwork::EventsOf(SimulatedAdFormat format) {
    switch (format) {
        case SimulatedAdFormat::Rewarded: return rewarded;
        case SimulatedAdFormat::AppOpen: return appOpen;
        case SimulatedAdFormat::Interstitial: break;
    }
    return interstitial;
}

SimulatedAdInfo SimulatedApplovinNetwork::InfoOf(const std::string& adUnitId, const char* format) const {
    // Network name and revenue are read from the settings at each call, so an info made earlier
    // keeps the older values.
    const SimulatedAdUnit& unit = settings_.Unit(adUnitId);
    return {adUnitId, format, unit.networkName, std::string(), unit.revenue};
}

void SimulatedApplovinNetwork::LoadAd(SimulatedAdFormat format, const std::string& adUnitId) {
    const bool noRetries = AdUnitExtraParameter(format, adUnitId, kDisableAutoRetries) == "true";
    // Each request is recorded, including one that joins a load already under way.
    loads_.push_back({format, adUnitId, noRetries, Time::realtimeSinceStartup()});
    // The first use of a format and unit id creates an entry with all flags false.
    Fullscreen& state = fullscreen_[{format, adUnitId}];
    if (state.loading) return;  // the answer under way serves this request too
    state.loading = true;
    // These are tries on top of the first. With sdkAutoRetries at 2 and no fills, Answer runs
    // three times, one latency apart, and only the third raises onLoadFailed.
    const int retries = noRetries ? 0 : settings_.sdkAutoRetries;
    schedule_.After(settings_.Unit(adUnitId).loadLatencySeconds,
                    [this, format, adUnitId, retries] { Answer(format, adUnitId, retries); });
}

void SimulatedApplovinNetwork::Answer(SimulatedAdFormat format, const std::string& adUnitId, int retriesLeft) {
    Fullscreen& state = fullscreen_[{format, adUnitId}];
    const SimulatedAdUnit& unit = settings_.Unit(adUnitId);
    // The roll comes first, so a null-ad unit still draws a random number. Such a unit then counts
    // as a failed try, because this network has no answer without both ad and error.
    if (unit.RollFill(random_) && !unit.nullAd) {
        // Clearing loading before the event lets a handler start the next load at once. During
        // retries the flag stays set, so LoadAd calls made then join this load.
        state.loading = false;
        state.loaded = true;
        EventsOf(format).onLoaded(adUnitId, InfoOf(adUnitId, FormatName(format)));
        return;
    }
    if (retriesLeft > 0) {
        // The network's own retry: the caller hears nothing until it gives up.
        schedule_.After(unit.loadLatencySeconds,
                        [this, format, adUnitId, retriesLeft] { Answer(format, adUnitId, retriesLeft - 1); });
        return;
    }
    state.loading = false;
    EventsOf(format).onLoadFailed(adUnitId, SimulatedAdError{unit.errorCode, unit.errorMessage});
}

bool SimulatedApplovinNetwork::IsAdReady(SimulatedAdFormat format, const std::string& adUnitId) const {
    auto it = fullscreen_.find({format, adUnitId});
    // An ad loaded while an earlier one of the same unit is on screen becomes ready only when that
    // one closes.
    return it != fullscreen_.end() && it->second.loaded && !it->second.showing;
}

void SimulatedApplovinNetwork::ShowAd(SimulatedAdFormat format, const std::string& adUnitId) {
    const SimulatedAdUnit& unit = settings_.Unit(adUnitId);
    const SimulatedAdInfo info = InfoOf(adUnitId, FormatName(format));
    auto fail = [this, format, adUnitId, info](const std::string& code, const std::string& message) {
        // The failure goes through the schedule with no delay, so the handler runs from the
        // schedule and not inside the caller's ShowAd. The info is captured by value because
        // ShowAd has returned by then.
        schedule_.After(0, [this, format, adUnitId, info, code, message] {
            EventsOf(format).onDisplayFailed(adUnitId, SimulatedAdError{code, message}, info);
        });
    };
    if (!IsAdReady(format, adUnitId)) {
        fail("AD_NOT_READY", "No loaded ad for " + adUnitId);
        return;
    }
    Fullscreen& state = fullscreen_[{format, adUnitId}];
    // The ad is used up before the outcome is known. After either DISPLAY_FAILED case the unit
    // needs a new load, while AD_NOT_READY leaves the state as it was.
    state.loaded = false;  // an ad is shown once
    if (unit.showFails) {
        fail("DISPLAY_FAILED", unit.showErrorMessage);
        return;
    }
    // The reward is copied now, so a settings change while the ad is on screen does not alter what
    // is paid out.
    const SimulatedReward reward{unit.rewardType, unit.rewardAmount};
    const auto token = SimulatedAdScreen::ShowFullscreen(
        KindOf(format), std::string("Applovin test ad - ") + SimulatedAdFormatLabel(format), unit.countdownSeconds,
        [this, format, adUnitId, info, reward] {
            // Other formats pass the same callback, but it does nothing for them.
            if (format == SimulatedAdFormat::Rewarded) rewarded.onReceivedReward(adUnitId, reward, info);
        },
        [this, format, adUnitId, info] {
            // The entry is looked up again because a reset may have cleared the map while the ad
            // was open, which would leave a captured reference dangling. The flag drops before
            // onHidden, so a handler can show an ad that is already loaded.
            fullscreen_[{format, adUnitId}].showing = false;
            EventsOf(format).onHidden(adUnitId, info);
        });
    // A zero token means the screen did not take the ad, so showing stays false and no revenue is
    // reported.
    if (token == 0) {
        fail("DISPLAY_FAILED", "Another full-screen ad is on screen");
        return;
    }
    state.showing = true;
    // Revenue is reported from the schedule, after ShowAd has set showing.
    schedule_.After(0, [this, format, adUnitId, info] { EventsOf(format).onRevenuePaid(adUnitId, info); });
}

// --- Banner and MREC views ---

SimulatedApplovinNetwork::View* SimulatedApplovinNetwork::FindView(bool isMrec, const std::string& adUnitId) {
    // The pointer returned is good only until views_ changes, because adding a view may move the
    // elements.
    for (auto& v : views_) {
        if (v.isMrec == isMrec && v.adUnitId == adUnitId) return &v;
    }
    return nullptr;
}

const SimulatedApplovinNetwork::View* SimulatedApplovinNetwork::FindView(bool isMrec, const std::string& adUnitId) const {
    for (const auto& v : views_) {
        if (v.isMrec == isMrec && v.adUnitId == adUnitId) return &v;
    }
    return nullptr;
}

void SimulatedApplovinNetwork::CreateView(bool isMrec, const std::string& adUnitId, ViewPosition position) {
    // A second create for the same kind and id does nothing, and its position is ignored.
    if (FindView(isMrec, adUnitId)) return;
    View v;
    v.isMrec = isMrec;
    v.adUnitId = adUnitId;
    ViewEvents* events = isMrec ? &mrec : &banner;
    // Click events carry this info as it was at creation; loaded and revenue events build a fresh
    // one.
    const SimulatedAdInfo info = InfoOf(adUnitId, isMrec ? "MREC" : "BANNER");
    v.screenView = SimulatedAdScreen::AddView(isMrec ? SimulatedAdScreen::ViewKind::Mrec : SimulatedAdScreen::ViewKind::Banner,
                                              isMrec ? "Applovin test MREC" : "Applovin test banner",
                                              [events, adUnitId, info] { events->onClicked(adUnitId, info); });
    views_.push_back(v);
    // Later steps must work on the stored element, since v is only the local copy.
    View& added = views_.back();
    // Only MREC views use the position; for a banner it has no effect.
    if (isMrec) {
        added.topLeftDp = PositionDp(position);
        Reposition(added);
    }
    // Loading starts at creation, but the view stays hidden until a Show call sets visible.
    RequestView(added);
}

void SimulatedApplovinNetwork::RequestView(View& view) {
    if (view.loading) return;
    view.loading = true;
    const bool isMrec = view.isMrec;
    // The timer captures kind and id, not the View, because views_ may move its elements before
    // the answer comes.
    const std::string id = view.adUnitId;
    schedule_.After(settings_.Unit(id).loadLatencySeconds, [this, isMrec, id] { AnswerView(isMrec, id); });
}

void SimulatedApplovinNetwork::AnswerView(bool isMrec, const std::string& adUnitId) {
    View* v = FindView(isMrec, adUnitId);
    if (!v) return;
    v->loading = false;
    const SimulatedAdUnit& unit = settings_.Unit(adUnitId);
    ViewEvents& events = isMrec ? mrec : banner;
    // The view keeps loading by itself: the next ad (or the next try) comes after the refresh period.
    const double next = settings_.viewRefreshSeconds;
    // Scheduled before the roll, so the cycle goes on after a failure and also while the view is
    // hidden. RequestView ignores the call if a request is already under way.
    schedule_.After(next, [this, isMrec, adUnitId] {
        if (View* again = FindView(isMrec, adUnitId)) RequestView(*again);
    });
    if (unit.RollFill(random_) && !unit.nullAd) {
        v->hasAd = true;
        v->impressionCounted = false;
        // Applies the stored wish again now that there is an ad: a view shown before its load
        // appears here, and a hidden one stays hidden. The Admob banner differs, as each loaded ad
        // makes it visible.
        SetViewVisible(*v, v->visible);
        // The event comes last because a handler may create a view and move the elements of
        // views_, after which v must not be used.
        events.onLoaded(adUnitId, InfoOf(adUnitId, isMrec ? "MREC" : "BANNER"));
    } else {
        events.onLoadFailed(adUnitId, SimulatedAdError{unit.errorCode, unit.errorMessage});
    }
}

void SimulatedApplovinNetwork::SetViewVisible(View& view, bool visible) {
    // The wish is stored even without an ad, and AnswerView applies it once one arrives.
    view.visible = visible;
    SimulatedAdScreen::SetViewVisible(view.screenView, visible && view.hasAd);
}

glm::vec2 SimulatedApplovinNetwork::PositionDp(ViewPosition position) {
    const Rect safe = Screen::safeArea();
    const float toDp = 160.0f / Screen::dpi();
    // The free space is the safe area in dp less the MREC's size, and the result is measured from
    // the safe area's top-left corner. For a 1080 by 1920 pixel area at 320 dpi, the area is 540
    // by 960 dp. A 300 by 250 dp MREC would leave 240 by 710, so BottomCenter gives (120, 710).
    const float freeX = safe.width * toDp - SimulatedAdScreen::MrecWidthDp;
    const float freeY = safe.height * toDp - SimulatedAdScreen::MrecHeightDp;
    const int p = static_cast<int>(position);
    // Both tables are indexed by ViewPosition and must keep its order, in which Centered comes
    // fourth, before CenterLeft and CenterRight.
    const float fx[9] = {0, 0.5f, 1, 0.5f, 0, 1, 0, 0.5f, 1};
    const float fy[9] = {0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 1, 1};
    return {freeX * fx[p], freeY * fy[p]};
}

void SimulatedApplovinNetwork::Reposition(View& view) {
    SimulatedAdScreen::SetMrecTopLeftDp(view.screenView, view.topLeftDp);
}

void SimulatedApplovinNetwork::CreateBanner(const std::string& adUnitId, ViewPosition position) {
    CreateView(false, adUnitId, position);
}

void SimulatedApplovinNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    // A colour set before the banner is created is not remembered.
    if (View* v = FindView(false, adUnitId)) {
        v->background = color;
        SimulatedAdScreen::SetViewColor(v->screenView, color);
    }
}

void SimulatedApplovinNetwork::ShowBanner(const std::string& adUnitId) {
    if (View* v = FindView(false, adUnitId)) SetViewVisible(*v, true);
}

void SimulatedApplovinNetwork::HideBanner(const std::string& adUnitId) {
    // Hiding stops neither the refresh timer nor the loading, so a later ShowBanner can show a
    // newer ad.
    if (View* v = FindView(false, adUnitId)) SetViewVisible(*v, false);
}

void SimulatedApplovinNetwork::CreateMRec(const std::string& adUnitId, ViewPosition position) {
    CreateView(true, adUnitId, position);
}

void SimulatedApplovinNetwork::ShowMRec(const std::string& adUnitId) {
    if (View* v = FindView(true, adUnitId)) SetViewVisible(*v, true);
}

void SimulatedApplovinNetwork::HideMRec(const std::string& adUnitId) {
    if (View* v = FindView(true, adUnitId)) SetViewVisible(*v, false);
}

void SimulatedApplovinNetwork::UpdateMRecPosition(const std::string& adUnitId, ViewPosition position) {
    if (View* v = FindView(true, adUnitId)) {
        // The position is worked out once, from the safe area at this moment, and stored as a
        // plain point.
        v->topLeftDp = PositionDp(position);
        Reposition(*v);
    }
}

void SimulatedApplovinNetwork::UpdateMRecPosition(const std::string& adUnitId, float x, float y) {
    if (View* v = FindView(true, adUnitId)) {
        // The point is stored as given, with no limit to the safe area.
        v->topLeftDp = {x, y};
        Reposition(*v);
    }
}

// --- Frame ---

void SimulatedApplovinNetwork::Poll() {
    // Timers run before the impression pass, so an ad that loads in this poll on a visible view is
    // also paid for in it.
    schedule_.RunDue(Time::realtimeSinceStartup());
    for (size_t i = 0; i < views_.size(); ++i) {
        View& v = views_[i];
        if (!v.visible || !v.hasAd || v.impressionCounted) continue;
        // Marked before the event so that each loaded ad pays once; AnswerView clears the mark
        // when a new ad arrives.
        v.impressionCounted = true;
        // The id is copied because a handler may create a view, which can move views_ and leave v
        // dangling. Walking by index keeps the loop valid in that case.
        const std::string id = v.adUnitId;
        (v.isMrec ? mrec : banner).onRevenuePaid(id, InfoOf(id, v.isMrec ? "MREC" : "BANNER"));
    }
}

// --- Inspection ---

bool SimulatedApplovinNetwork::IsViewCreated(bool isMrec, const std::string& adUnitId) const {
    return FindView(isMrec, adUnitId) != nullptr;
}

bool SimulatedApplovinNetwork::IsViewVisible(bool isMrec, const std::string& adUnitId) const {
    const View* v = FindView(isMrec, adUnitId);
    // True only when the view is both asked for and filled, the same condition SetViewVisible
    // passes to the screen.
    return v && v->visible && v->hasAd;
}

glm::vec2 SimulatedApplovinNetwork::MrecTopLeftDp(const std::string& adUnitId) const {
    const View* v = FindView(true, adUnitId);
    // An unknown id gives (0, 0), which is also the TopLeft position; IsViewCreated tells the two
    // apart.
    return v ? v->topLeftDp : glm::vec2(0, 0);
}

Color SimulatedApplovinNetwork::BannerBackground(const std::string& adUnitId) const {
    const View* v = FindView(false, adUnitId);
    return v ? v->background : Color::clear();
}

SimulatedAdScreen::Token SimulatedApplovinNetwork::ScreenView(bool isMrec, const std::string& adUnitId) const {
    const View* v = FindView(isMrec, adUnitId);
    // Zero stands for no view, as it does for the tokens elsewhere in this class.
    return v ? v->screenView : 0;
}

} // namespace Engine
