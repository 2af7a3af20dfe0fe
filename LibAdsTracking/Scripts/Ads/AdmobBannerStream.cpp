/*
 * Runs one adaptive banner view for the stream. Request creates the view on first use and starts a
 * load; the results are moved to the main thread, where OnLoaded ends the retries and OnLoadFailed
 * schedules the next Request. loaded_ and showing_ are separate, since a banner can be loaded
 * while hidden. Destroying the stream kills the timer and lets alive_ expire, so results still
 * queued are dropped.
 */
#include "LibAdsTracking/Scripts/Ads/AdmobBannerStream.h"

#include <algorithm>
#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "Engine/Services/SimulatedAdmobNetwork.h"
#include "LibAdsTracking/Scripts/Ads/AdmobFullscreenStream.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"
#include "LibAdsTracking/Scripts/Tracking/AnalyticsLogMgr.h"
#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"
#include "LibAdsTracking/Scripts/Utils/MainThreadQueue.h"

namespace LibAds {

AdmobBannerStream::AdmobBannerStream(int index, std::vector<std::string> adUnitIds,
                                     std::vector<std::shared_ptr<ConfigAdsDetail>> usages)
    : AdsStream(index, AdsNetwork::Admob, AdsFormat::Banner, std::move(adUnitIds), std::move(usages)) {
    if (AdUnitIds.size() >= 2) {
        Engine::Debug::LogWarning(
            fmt::format("[{}] banner chi dung id dau tien, bo qua {} id con lai", Name(), AdUnitIds.size() - 1));
    }
}

AdmobBannerStream::~AdmobBannerStream() { AdsTimerExtension::SafeKill(retryTimer_); }

bool AdmobBannerStream::IsReady(const ConfigAdsDetail*) { return CanLoad() && loaded_; }

// A call before the first ad is refused and leaves showing_ false, so the banner does not appear
// by itself later; the caller has to ask again.
bool AdmobBannerStream::Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>&) {
    const bool ready = IsReady(usage);
    if (ready) {
        showing_ = true;
        if (bannerView_) bannerView_->Show();
    }
    return ready;
}

void AdmobBannerStream::Hide() {
    showing_ = false;
    if (bannerView_) bannerView_->Hide();
}

void AdmobBannerStream::Request() {
    if (!CanLoad() || loaded_ || AdUnitIds.empty()) return;
    // A direct call takes the place of a waiting retry, which would otherwise start another load
    // after this one.
    AdsTimerExtension::SafeKill(retryTimer_);
    retryTimer_.reset();
    // The view is kept across retries, so its handlers are attached once.
    if (!bannerView_) CreateView();
    bannerView_->LoadAd();
}

void AdmobBannerStream::CreateView() {
    const std::string id = AdUnitIds.front();
    bannerView_ = Engine::SimulatedAdmobNetwork::Instance().CreateBannerView(
        id, Engine::SimulatedAdmobNetwork::AnchoredAdaptiveBannerSize(Engine::SimulatedAdmobNetwork::FullWidth));
    std::weak_ptr<int> alive = alive_;
    bannerView_->OnBannerAdLoaded = [this, alive] {
        AdmobFullscreenStream::OnMain([this, alive] {
            if (!alive.expired()) OnLoaded();
        });
    };
    bannerView_->OnBannerAdLoadFailed = [this, alive](const Engine::SimulatedAdError& error) {
        AdmobFullscreenStream::OnMain([this, alive, message = error.message] {
            if (!alive.expired()) OnLoadFailed(message);
        });
    };
    // Paid and clicked come on a network thread; the revenue records and the leave cause are
    // main-thread state, so both are handed over rather than handled there.
    bannerView_->OnAdPaid = [id](const Engine::SimulatedAdValue& v) {
        // Uses the copied id and nothing of the stream, so it needs no alive test.
        AnalyticsLogMgr::PostAdmobPaidEvent(AdValue{v.valueMicros, v.currencyCode, v.precision}, AdsFormat::Banner, id);
    };
    bannerView_->OnAdClicked = [] {
        MainThreadQueue::Post([] { AdsLibVariables::causeLeaveGame = CauseLeaveGame::ShowAds; });
    };
}

void AdmobBannerStream::OnLoaded() {
    loaded_ = true;
    retryAttempt_ = 0;
    AdsTimerExtension::SafeKill(retryTimer_);
    retryTimer_.reset();
    // The view shows itself when an ad arrives; a hidden banner stays hidden.
    if (!showing_ && bannerView_) bannerView_->Hide();
}

void AdmobBannerStream::OnLoadFailed(const std::string& message) {
    Engine::Debug::Log("[" + Name() + "] load fail : " + message);
    // After the first success a failed refresh neither counts as an attempt nor starts a timer.
    if (loaded_) return;
    ++retryAttempt_;
    AdsTimerExtension::SafeKill(retryTimer_);
    // The shift is capped at 6: attempt 1 gives 1 << 1 = 2 s, attempt 6 gives 64 s, and attempt 9
    // still gives 64 s although the counter goes on rising.
    const float delay = static_cast<float>(1 << std::min(retryAttempt_, 6));
    std::weak_ptr<int> alive = alive_;
    retryTimer_ = AdsTimer::DelayedCall(
        Host(), delay,
        [this, alive] {
            if (!alive.expired()) Request();
        },
        false, true);
}

} // namespace LibAds
