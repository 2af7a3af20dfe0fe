/*
 * Starts the ad network and builds the stream for each supported ad format. Init has two routes to
 * OnInited: the network's own callback, moved to the main thread, and a timer that fires after
 * INIT_WAIT_MAX seconds. Both hold the adapter as a raw pointer, so they test alive_ before
 * touching it. Register gives AdsMgr the factory through which it can build this adapter.
 */
#include "LibAdsTracking/Scripts/Ads/Admob.h"

#include <cmath>
#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Services/SimulatedAdmobNetwork.h"
#include "LibAdsTracking/Scripts/Ads/AdmobBannerStream.h"
#include "LibAdsTracking/Scripts/Ads/AdmobFullscreenStream.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNativeStream.h"
#include "LibAdsTracking/Scripts/Ads/AdsMgr.h"
#include "LibAdsTracking/Scripts/Utils/AdsHost.h"
#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"
#include "LibAdsTracking/Scripts/Utils/MainThreadQueue.h"

namespace LibAds {

Admob::~Admob() { AdsTimerExtension::SafeKill(fallbackTimer_); }

bool Admob::Supports(AdsFormat format) {
    switch (format) {
        case AdsFormat::Banner:
        case AdsFormat::AppOpen:
        case AdsFormat::Inter:
        case AdsFormat::Reward:
        case AdsFormat::Native: return true;
        case AdsFormat::Mrec: break;
    }
    return false;
}

void Admob::Register() {
    AdsMgr::SetAdapterFactory(AdsNetwork::Admob, [] { return std::make_shared<Admob>(); });
}

std::shared_ptr<AdsStream> Admob::CreateStream(int index, AdsFormat format, std::vector<std::string> adUnitIds,
                                               std::vector<std::shared_ptr<ConfigAdsDetail>> usages) {
    // Gives null for a format that Supports rejects, so a new format needs a case both there and
    // in the switch below.
    if (!Supports(format)) return nullptr;
    switch (format) {
        case AdsFormat::Banner:
            return std::make_shared<AdmobBannerStream>(index, std::move(adUnitIds), std::move(usages));
        case AdsFormat::AppOpen:
        case AdsFormat::Inter:
        case AdsFormat::Reward:
            return std::make_shared<AdmobFullscreenStream>(index, format, std::move(adUnitIds), std::move(usages));
        case AdsFormat::Native:
            return std::make_shared<AdmobNativeStream>(index, std::move(adUnitIds), std::move(usages));
        case AdsFormat::Mrec: break;
    }
    return nullptr;
}

void Admob::Init() {
    MainThreadQueue::HookFramePoll();
    auto& network = Engine::SimulatedAdmobNetwork::Instance();
    network.SetiOSAppPauseOnBackground(true);
    // Taken before Initialize so that the logged time covers the whole start; 1.25 s is logged as
    // 1250ms.
    const double started = Engine::Time::realtimeSinceStartup();
    Engine::Debug::Log("[Admob] bat dau init");
    std::weak_ptr<int> alive = alive_;
    network.Initialize([this, alive, started](const std::vector<Engine::SimulatedAdapterStatus>& statuses) {
        // statuses is copied into the action, as the reference may be gone when it runs. The alive
        // test is made inside, at the time of the run and not of the posting.
        AdmobFullscreenStream::OnMain([this, alive, started, statuses] {
            if (alive.expired()) return;
            const double elapsedMs = (Engine::Time::realtimeSinceStartup() - started) * 1000.0;
            Engine::Debug::Log(fmt::format("[Admob] init xong sau {}ms", static_cast<long long>(std::llround(elapsedMs))));
            for (const auto& s : statuses) {
                Engine::Debug::Log("[Mediation] " + s.name + " => " + s.state + " : " + s.description);
            }
            OnInited();
        });
    });
    // Real time: a paused game must not hold the ads back.
    fallbackTimer_ = AdsTimer::DelayedCall(
        AdsHost::FrontObject(), INIT_WAIT_MAX,
        [this, alive] {
            if (alive.expired()) return;
            // Only the log line depends on isInited. The timer is not stopped when the network
            // reports, so OnInited is called here in either case and has to stand a second call.
            if (!isInited) {
                Engine::Debug::Log(fmt::format("[Admob] init qua {}s chua xong -> request ads luon", INIT_WAIT_MAX));
            }
            OnInited();
        },
        false, true);
}

} // namespace LibAds
