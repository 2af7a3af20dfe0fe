#pragma once
#include <memory>
#include <string>
#include <vector>

#include "LibAdsTracking/Scripts/Ads/WaterfallStream.h"

namespace LibAds {

// Interstitial, rewarded or app-open ads of the "Applovin" network over the waterfall. The
// network keeps the loaded ads; its events reach this loader through the adapter, by ad unit id.
class MaxFullscreenStream : public WaterfallStream {
public:
    static constexpr const char* DisableAutoRetriesKey = "disable_auto_retries";

    MaxFullscreenStream(int index, AdsFormat format, std::vector<std::string> adUnitIds,
                        std::vector<std::shared_ptr<ConfigAdsDetail>> usages)
        : WaterfallStream(index, AdsNetwork::Applovin, format, std::move(adUnitIds), std::move(usages)) {}

    void HandleLoaded(const std::string& adUnitId) { OnIdLoaded(adUnitId); }
    void HandleLoadFailed(const std::string& adUnitId, const std::string& error) { OnIdLoadFailed(adUnitId, error); }
    void HandleClosed(const std::string& adUnitId) { OnIdClosed(adUnitId); }
    void HandleShowFailed(const std::string& adUnitId) { OnIdShowFailed(adUnitId); }
    void HandleRewarded(const std::string& adUnitId) { OnIdRewarded(adUnitId); }

protected:
    void LoadId(const std::string& adUnitId) override;
    bool IsIdReady(const std::string& adUnitId) override;
    void ShowId(const std::string& adUnitId) override;
};

} // namespace LibAds
