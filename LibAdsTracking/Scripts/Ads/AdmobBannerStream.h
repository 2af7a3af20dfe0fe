#pragma once
#include <memory>
#include <string>
#include <vector>

#include "LibAdsTracking/Scripts/Ads/AdsStream.h"

namespace Engine {
class SimulatedAdmobBannerView;
}

namespace LibAds {

class AdsTimer;

// The "Admob" banner at the bottom of the screen, on the first ad unit id. Until its first ad
// loads it retries after 2, 4, 8, 16, 32, then 64 s of real time; from then on the view
// refreshes by itself and failures are only logged.
class AdmobBannerStream : public AdsStream {
public:
    AdmobBannerStream(int index, std::vector<std::string> adUnitIds, std::vector<std::shared_ptr<ConfigAdsDetail>> usages);
    ~AdmobBannerStream() override;

    void StartLoad() override { Request(); }
    bool IsReady(const ConfigAdsDetail* usage) override;
    bool Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>& request) override;
    void Hide() override;
    void Request();

    bool loaded() const { return loaded_; }
    bool showing() const { return showing_; }
    int retryAttempt() const { return retryAttempt_; }
    const std::shared_ptr<Engine::SimulatedAdmobBannerView>& bannerView() const { return bannerView_; }

private:
    void CreateView();
    void OnLoaded();
    void OnLoadFailed(const std::string& message);

    std::shared_ptr<Engine::SimulatedAdmobBannerView> bannerView_;
    bool loaded_ = false;
    bool showing_ = false;
    int retryAttempt_ = 0;
    std::shared_ptr<AdsTimer> retryTimer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace LibAds
