#pragma once
#include <memory>
#include <string>
#include <vector>

#include "LibAdsTracking/Scripts/Ads/BaseAds.h"

namespace LibAds {

class AdsTimer;

// The adapter of the "Admob" network. Its start has a fallback: when the network has not
// reported back after INIT_WAIT_MAX seconds of real time, the loaders start anyway.
class Admob : public BaseAds {
public:
    static constexpr float INIT_WAIT_MAX = 5.0f;

    Admob() : BaseAds(AdsNetwork::Admob) {}
    ~Admob() override;

    static bool Supports(AdsFormat format);
    // Makes the placement engine build this adapter.
    static void Register();

    void Init() override;
    std::shared_ptr<AdsStream> CreateStream(int index, AdsFormat format, std::vector<std::string> adUnitIds,
                                            std::vector<std::shared_ptr<ConfigAdsDetail>> usages) override;


private:
    std::shared_ptr<AdsTimer> fallbackTimer_;
    // Callbacks posted to the main thread hold this weakly: an adapter that is gone is not called.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace LibAds
