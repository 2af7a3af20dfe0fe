#pragma once
#include <memory>
#include <string>
#include <vector>

#include "LibAdsTracking/Scripts/Ads/AdsStream.h"

namespace LibAds {

// The "Applovin" banner at the bottom centre of the screen, on the first ad unit id. The
// network loads and refreshes it by itself; it counts as ready once an ad has loaded into it.
class MaxBannerStream : public AdsStream {
public:
    MaxBannerStream(int index, std::vector<std::string> adUnitIds, std::vector<std::shared_ptr<ConfigAdsDetail>> usages);

    void StartLoad() override;
    bool IsReady(const ConfigAdsDetail* usage) override;
    bool Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>& request) override;
    void Hide() override;
    // A loaded event of its ad unit (the first ad and every refresh).
    void HandleLoaded() { loaded_ = true; }

    const std::string& AdUnitId() const { return AdUnitIds.front(); }
    bool created() const { return created_; }
    bool loaded() const { return loaded_; }

private:
    bool created_ = false;
    bool loaded_ = false;
};

} // namespace LibAds
