/*
 * Runs one banner view: StartLoad creates it once, the loaded event routed in by the adapter makes
 * it ready, and Show and Hide only switch its visibility. The show request is ignored, so its
 * close and reward actions are not run from here. The id list must not be empty, because AdUnitId
 * reads its first entry.
 */
#include "LibAdsTracking/Scripts/Ads/MaxBannerStream.h"

#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "Engine/Services/SimulatedApplovinNetwork.h"

namespace LibAds {

MaxBannerStream::MaxBannerStream(int index, std::vector<std::string> adUnitIds,
                                 std::vector<std::shared_ptr<ConfigAdsDetail>> usages)
    : AdsStream(index, AdsNetwork::Applovin, AdsFormat::Banner, std::move(adUnitIds), std::move(usages)) {
    if (AdUnitIds.size() >= 2) {
        Engine::Debug::LogWarning(
            fmt::format("[{}] banner chi dung id dau tien, bo qua {} id con lai", Name(), AdUnitIds.size() - 1));
    }
}

void MaxBannerStream::StartLoad() {
    // created_ is never reset, so repeated calls cannot create a second view.
    if (!CanLoad() || created_) return;
    auto& network = Engine::SimulatedApplovinNetwork::Instance();
    network.CreateBanner(AdUnitId(), Engine::SimulatedApplovinNetwork::ViewPosition::BottomCenter);
    network.SetBannerBackgroundColor(AdUnitId(), Engine::Color(0, 0, 0, 1));
    created_ = true;
}

// A created banner with no ad yet would show an empty strip: only a loaded one is ready.
bool MaxBannerStream::IsReady(const ConfigAdsDetail*) { return created_ && loaded_ && CanLoad(); }

bool MaxBannerStream::Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>&) {
    const bool ready = IsReady(usage);
    if (ready) Engine::SimulatedApplovinNetwork::Instance().ShowBanner(AdUnitId());
    return ready;
}

// loaded_ stays set, so the banner can be shown again without a new load.
void MaxBannerStream::Hide() {
    if (created_) Engine::SimulatedApplovinNetwork::Instance().HideBanner(AdUnitId());
}

} // namespace LibAds
