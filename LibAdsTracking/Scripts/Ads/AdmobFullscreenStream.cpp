/*
 * Loads, keeps and shows app open, interstitial and rewarded ads, with one ad per ad unit id in
 * the map of its format. LoadId drops the old ad and asks the network for a new one; OnLoadResult
 * stores it, attaches its handlers and reports to the waterfall base; IsIdReady and ShowId then
 * work from the map. Load, close, failure and reward callbacks pass through OnMain before they
 * touch the stream, and test alive_ there because the stream may be gone by then.
 */
#include "LibAdsTracking/Scripts/Ads/AdmobFullscreenStream.h"

#include <mutex>

#include "Engine/Services/SimulatedAdmobNetwork.h"
#include "LibAdsTracking/Scripts/Tracking/AnalyticsLogMgr.h"

namespace LibAds {
namespace {

std::mutex& ClockMutex() {
    static std::mutex m;
    return m;
}
AdmobFullscreenStream::Clock& ClockRef() {
    static AdmobFullscreenStream::Clock clock;
    return clock;
}

std::optional<Engine::SimulatedAdFormat> NetworkFormat(AdsFormat f) {
    switch (f) {
        case AdsFormat::AppOpen: return Engine::SimulatedAdFormat::AppOpen;
        case AdsFormat::Inter: return Engine::SimulatedAdFormat::Interstitial;
        case AdsFormat::Reward: return Engine::SimulatedAdFormat::Rewarded;
        default: return std::nullopt;
    }
}

void DestroyIn(std::map<std::string, std::shared_ptr<Engine::SimulatedAdmobAd>>& ads, const std::string& id) {
    auto it = ads.find(id);
    if (it == ads.end()) return;
    if (it->second) it->second->Destroy();
    ads.erase(it);
}

} // namespace

AdmobFullscreenStream::AdmobFullscreenStream(int index, AdsFormat format, std::vector<std::string> adUnitIds,
                                             std::vector<std::shared_ptr<ConfigAdsDetail>> usages)
    : WaterfallStream(index, AdsNetwork::Admob, format, std::move(adUnitIds), std::move(usages)) {}

AdmobFullscreenStream::~AdmobFullscreenStream() {
    for (auto* ads : {&interById, &rewardById, &appOpenById}) {
        for (auto& [id, ad] : *ads) {
            if (ad) ad->Destroy();
        }
    }
}

void AdmobFullscreenStream::OnMain(std::function<void()> action) {
    Engine::SimulatedAdmobNetwork::Instance().RunOnMainThread(std::move(action));
}

void AdmobFullscreenStream::SetClock(Clock clock) {
    std::lock_guard lock(ClockMutex());
    ClockRef() = std::move(clock);
}

// Copies the clock under the lock and calls it outside, so a clock that itself calls SetClock does
// not lock the same mutex twice. With no clock set, the system clock answers.
std::chrono::system_clock::time_point AdmobFullscreenStream::Now() {
    Clock clock;
    {
        std::lock_guard lock(ClockMutex());
        clock = ClockRef();
    }
    return clock ? clock() : std::chrono::system_clock::now();
}

std::map<std::string, std::shared_ptr<Engine::SimulatedAdmobAd>>* AdmobFullscreenStream::MapOfFormat() {
    switch (Format) {
        case AdsFormat::AppOpen: return &appOpenById;
        case AdsFormat::Inter: return &interById;
        case AdsFormat::Reward: return &rewardById;
        default: return nullptr;
    }
}

void AdmobFullscreenStream::DestroyInter(const std::string& adUnitId) { DestroyIn(interById, adUnitId); }
void AdmobFullscreenStream::DestroyReward(const std::string& adUnitId) { DestroyIn(rewardById, adUnitId); }
void AdmobFullscreenStream::DestroyAppOpen(const std::string& adUnitId) {
    DestroyIn(appOpenById, adUnitId);
    // The expiry goes with its ad, or a stale time would stay behind for the id.
    appOpenExpireById.erase(adUnitId);
}

void AdmobFullscreenStream::TrackRevenue(const AdValue& adValue, const std::string& adUnitId) {
    AnalyticsLogMgr::AttributionTrackRevenue(adValue);
    AnalyticsLogMgr::AnalyticsTrackRevenue(adValue, Format, adUnitId);
}

void AdmobFullscreenStream::LoadId(const std::string& adUnitId) {
    const auto format = NetworkFormat(Format);
    // A format without a network counterpart ends here, with no load started and no result
    // reported.
    if (!format) return;
    // The old ad goes before the request is made, so IsIdReady is false for the id until a new ad
    // has been stored.
    switch (Format) {
        case AdsFormat::AppOpen: DestroyAppOpen(adUnitId); break;
        case AdsFormat::Inter: DestroyInter(adUnitId); break;
        case AdsFormat::Reward: DestroyReward(adUnitId); break;
        default: return;
    }
    std::weak_ptr<int> alive = alive_;
    Engine::SimulatedAdmobNetwork::Instance().Load(
        *format, adUnitId,
        [this, alive, adUnitId](std::shared_ptr<Engine::SimulatedAdmobAd> ad,
                                std::optional<Engine::SimulatedAdError> error) {
            // Network thread: nothing of the loader is touched here.
            OnMain([this, alive, adUnitId, ad = std::move(ad), error = std::move(error)] {
                if (!alive.expired()) OnLoadResult(adUnitId, ad, error);
            });
        });
}

void AdmobFullscreenStream::OnLoadResult(const std::string& adUnitId, std::shared_ptr<Engine::SimulatedAdmobAd> ad,
                                         const std::optional<Engine::SimulatedAdError>& error) {
    if (error) {
        OnIdLoadFailed(adUnitId, error->message);
        return;
    }
    if (!ad) {
        OnIdLoadFailed(adUnitId, "ad null");
        return;
    }
    auto* ads = MapOfFormat();
    if (!ads) return;
    // The lookup makes an empty slot for an id seen for the first time. If two loads of one id
    // overlap, the later result replaces and destroys the earlier ad; the comparison keeps the ad
    // just delivered from being destroyed.
    auto& slot = (*ads)[adUnitId];
    if (slot && slot != ad) slot->Destroy();
    slot = ad;
    // Set before OnIdLoaded, as IsIdReady counts an app open ad without an expiry entry as not
    // ready.
    if (Format == AdsFormat::AppOpen) appOpenExpireById[adUnitId] = Now() + AppOpenTimeout;
    // The handlers go on before the base learns that the id is loaded, so an ad shown straight
    // from OnIdLoaded would still report its close.
    Attach(ad, adUnitId);
    OnIdLoaded(adUnitId);
}

void AdmobFullscreenStream::Attach(const std::shared_ptr<Engine::SimulatedAdmobAd>& ad, const std::string& adUnitId) {
    std::weak_ptr<int> alive = alive_;
    // Copied so that the paid handler needs nothing of the stream: it has no alive test and can
    // still record revenue after the stream is gone, unlike the two handlers below.
    const AdsFormat format = Format;
    // Raised on a network thread: the records are made from the main thread's next poll, where
    // the preferences and services they use live.
    ad->OnAdPaid = [format, adUnitId](const Engine::SimulatedAdValue& v) {
        AnalyticsLogMgr::PostAdmobPaidEvent(AdValue{v.valueMicros, v.currencyCode, v.precision}, format, adUnitId);
    };
    ad->OnAdFullScreenContentClosed = [this, alive, adUnitId] {
        OnMain([this, alive, adUnitId] {
            if (!alive.expired()) OnIdClosed(adUnitId);
        });
    };
    ad->OnAdFullScreenContentFailed = [this, alive, adUnitId](const Engine::SimulatedAdError&) {
        OnMain([this, alive, adUnitId] {
            if (!alive.expired()) OnIdShowFailed(adUnitId);
        });
    };
}

bool AdmobFullscreenStream::IsIdReady(const std::string& adUnitId) {
    auto ready = [&adUnitId](const std::map<std::string, std::shared_ptr<Engine::SimulatedAdmobAd>>& ads) {
        auto it = ads.find(adUnitId);
        return it != ads.end() && it->second && it->second->CanShowAd();
    };
    switch (Format) {
        case AdsFormat::AppOpen: {
            if (!ready(appOpenById)) return false;
            auto expiry = appOpenExpireById.find(adUnitId);
            // The limit itself counts as expired: an ad stored at time T is ready only before T +
            // AppOpenTimeout. The other formats have no such limit.
            return expiry != appOpenExpireById.end() && Now() < expiry->second;
        }
        case AdsFormat::Inter: return ready(interById);
        case AdsFormat::Reward: return ready(rewardById);
        default: return false;
    }
}

// Checks only that an ad is held; whether it can still be shown is for IsIdReady to say. Without
// an ad it returns silently and no callback follows.
void AdmobFullscreenStream::ShowId(const std::string& adUnitId) {
    auto* ads = MapOfFormat();
    if (!ads) return;
    auto it = ads->find(adUnitId);
    if (it == ads->end() || !it->second) return;
    if (Format != AdsFormat::Reward) {
        it->second->Show();
        return;
    }
    // Only a rewarded ad is shown with a callback. The reward and the close reach the main thread
    // as separate actions, each with its own alive test.
    std::weak_ptr<int> alive = alive_;
    it->second->Show([this, alive, adUnitId](const Engine::SimulatedReward&) {
        OnMain([this, alive, adUnitId] {
            if (!alive.expired()) OnIdRewarded(adUnitId);
        });
    });
}

} // namespace LibAds
