/*
 * Walks a list of ad unit ids until one is ready, shows it on request and then starts the walk
 * again. cursor_ and loading_ name the id being waited for, and load reports must pass IsCurrent
 * to count. showingRequest_ and showingId_ describe the show that is up, and IsOtherShowUp screens
 * the show reports against them. A close, a show failure and the watchdog all end in EndShow,
 * which closes the request and begins the next pass.
 */
#include "LibAdsTracking/Scripts/Ads/WaterfallStream.h"

#include <algorithm>
#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"
#include "LibAdsTracking/Scripts/Core/AdsSettings.h"
#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"

namespace LibAds {

WaterfallStream::~WaterfallStream() {
    AdsTimerExtension::SafeKill(retryTimer_);
    AdsTimerExtension::SafeKill(showWatchdog_);
}

void WaterfallStream::LoadFromTop() {
    // One pass runs at a time. A waiting retry is cancelled so that it does not start a second
    // pass, but retryAttempt_ is kept, so repeated failures go on lengthening the delay.
    if (!CanLoad() || loading_) return;
    AdsTimerExtension::SafeKill(retryTimer_);
    retryTimer_.reset();
    cursor_ = 0;
    LoadCurrent();
}

void WaterfallStream::LoadCurrent() {
    if (cursor_ < 0 || static_cast<size_t>(cursor_) >= AdUnitIds.size()) return;
    const std::string& id = AdUnitIds[static_cast<size_t>(cursor_)];
    // An id that still holds an ad ends the pass without a new load.
    if (IsIdReady(id)) {
        retryAttempt_ = 0;
        return;
    }
    // Set before LoadId, because IsCurrent would reject a report that arrives inside that call.
    loading_ = true;
    Engine::Debug::Log(fmt::format("[{}] load {} ({}/{})", Name(), id, cursor_ + 1, AdUnitIds.size()));
    LoadId(id);
}

bool WaterfallStream::IsReady(const ConfigAdsDetail*) { return FirstReadyId().has_value(); }

std::optional<std::string> WaterfallStream::FirstReadyId() {
    // Configured order decides, so an earlier id wins even if a later one loaded first.
    for (const auto& id : AdUnitIds) {
        if (IsIdReady(id)) return id;
    }
    return std::nullopt;
}

bool WaterfallStream::IsCurrent(const std::string& adUnitId) const {
    return loading_ && cursor_ >= 0 && static_cast<size_t>(cursor_) < AdUnitIds.size() &&
           AdUnitIds[static_cast<size_t>(cursor_)] == adUnitId;
}

bool WaterfallStream::Show(const ConfigAdsDetail*, const std::shared_ptr<AdsShowRequest>& request) {
    const auto id = FirstReadyId();
    if (!id) return false;
    if (showingRequest_) {
        Engine::Debug::LogWarning("[" + Name() + "] dang show mot quang cao khac -> bo qua");
        return false;
    }
    // Stored before ShowId, so that a failure reported inside that call finds its request. EndShow
    // then closes the request, and Show still returns true.
    showingRequest_ = request;
    showingId_ = *id;
    AdsLibVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
    Engine::Debug::Log("[" + Name() + "] show " + *id + " (" + (request ? request->placement : std::string()) + ")");
    // A show that the network never answers would hold the loader forever: close it after a while.
    const double limit = AdsSettings::Current().showWatchdogSeconds;
    AdsTimerExtension::SafeKill(showWatchdog_);
    showWatchdog_.reset();
    // A limit of 0 or less turns the watchdog off. Its timer holds the request weakly, so it does
    // not keep a finished one alive.
    if (limit > 0) {
        std::weak_ptr<int> alive = alive_;
        std::weak_ptr<AdsShowRequest> watched = request;
        const std::string shownId = *id;
        showWatchdog_ = AdsTimer::DelayedCall(
            Host(), static_cast<float>(limit),
            [this, alive, watched, shownId] {
                if (alive.expired()) return;
                if (auto r = watched.lock()) OnShowWatchdog(r, shownId);
            },
            false, true);
    }
    ShowId(*id);
    return true;
}

void WaterfallStream::OnIdLoaded(const std::string& adUnitId) {
    if (!IsCurrent(adUnitId)) return;
    loading_ = false;
    retryAttempt_ = 0;
    Engine::Debug::Log("[" + Name() + "] loaded " + adUnitId);
}

void WaterfallStream::OnIdLoadFailed(const std::string& adUnitId, const std::string& error) {
    if (!IsCurrent(adUnitId)) return;
    loading_ = false;
    Engine::Debug::Log("[" + Name() + "] load fail " + adUnitId + " : " + error);
    ++cursor_;
    // The next id is tried at once; only a pass in which the last id fails too waits for the
    // timer.
    if (static_cast<size_t>(cursor_) < AdUnitIds.size()) {
        LoadCurrent();
        return;
    }
    const int n = retryAttempt_;
    ++retryAttempt_;
    // The first failed pass has n = 0 and waits 1 << 1 = 2 s. From n = 5 on the exponent stays at
    // 6, which holds the delay at 64 s and keeps the shift in range.
    const float delay = static_cast<float>(1 << std::min(n + 1, 6));
    AdsTimerExtension::SafeKill(retryTimer_);
    std::weak_ptr<int> alive = alive_;
    retryTimer_ = AdsTimer::DelayedCall(
        Host(), delay,
        [this, alive] {
            if (!alive.expired()) LoadFromTop();
        },
        false, true);
}

void WaterfallStream::EndShow() {
    AdsTimerExtension::SafeKill(showWatchdog_);
    showWatchdog_.reset();
    // The request is taken out and the members are cleared before Close, as its handler may call
    // Show again: a request still stored would get that show refused, and clearing later would
    // wipe the new one.
    auto request = std::move(showingRequest_);
    showingRequest_.reset();
    showingId_.clear();
    if (request) request->Close();
    LoadFromTop();
}

bool WaterfallStream::IsOtherShowUp(const std::string& adUnitId) const {
    return showingRequest_ != nullptr && adUnitId != showingId_;
}

// A report for an id other than the one now showing is late (the watchdog closed its show): it
// must not end the show now up. With no show up, a close still reloads, as the ad it reports
// is spent for every stream that lists its id.
void WaterfallStream::OnIdClosed(const std::string& adUnitId) {
    if (!IsOtherShowUp(adUnitId)) EndShow();
}

void WaterfallStream::OnIdShowFailed(const std::string& adUnitId) {
    if (IsOtherShowUp(adUnitId)) return;
    Engine::Debug::Log("[" + Name() + "] show LOI " + adUnitId);
    // Undoes the cause set in Show. It comes before EndShow, where closing the request may start
    // another show that sets it anew.
    AdsLibVariables::ClearShowAdsCause();
    EndShow();
}

void WaterfallStream::OnIdRewarded(const std::string& adUnitId) {
    // The request stays open here; the close report ends the show.
    if (showingRequest_ && !IsOtherShowUp(adUnitId)) showingRequest_->Reward();
}

void WaterfallStream::OnShowWatchdog(const std::shared_ptr<AdsShowRequest>& request, const std::string& adUnitId) {
    // Compares the request and not the id, as a later show may use the same id.
    if (showingRequest_ != request) return;
    Engine::Debug::LogWarning(fmt::format("[{}] show {} khong co phan hoi sau {}s -> dong", Name(), adUnitId,
                                          AdsSettings::Current().showWatchdogSeconds));
    showWatchdog_.reset();
    EndShow();
}

} // namespace LibAds
