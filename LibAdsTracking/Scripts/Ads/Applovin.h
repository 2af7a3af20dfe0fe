#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LibAdsTracking/Scripts/Ads/BaseAds.h"
#include "LibAdsTracking/Scripts/Tracking/MaxAdInfo.h"

namespace LibAds {

class MaxBannerStream;
class MaxFullscreenStream;
class MaxMrecStream;

// The adapter of the "Applovin" network. The network raises its events on the main thread; the
// adapter receives those of the full-screen, banner and MREC formats in one place and routes
// them to its loaders by ad unit id.
class Applovin : public BaseAds {
public:
    static constexpr const char* DisableB2BKey = "disable_b2b_ad_unit_ids";

    Applovin() : BaseAds(AdsNetwork::Applovin) {}
    ~Applovin() override;

    static bool Supports(AdsFormat format);
    static bool SupportsNative(NativeLayoutType layout, NativeScriptType script);
    static void Register();

    void Init() override;
    std::shared_ptr<AdsStream> CreateStream(int index, AdsFormat format, std::vector<std::string> adUnitIds,
                                            std::vector<std::shared_ptr<ConfigAdsDetail>> usages) override;

    void SetDisableB2B();
    void RegisterCallbacks();
    // Runs the action on every full-screen loader of that format, in list order, that lists the id.
    void ForFullscreen(const std::string& adUnitId, AdsFormat format,
                       const std::function<void(MaxFullscreenStream&)>& action);

    static void TrackRevenue(const MaxAdInfo& adInfo);
    static void TrackRevenue(double revenue, const std::string& networkName, const std::string& adUnitId,
                             const std::string& adFormat, const std::string& placement);
    static void OnClicked();
    static float GetBannerHeight();

    std::vector<std::shared_ptr<MaxFullscreenStream>> fullscreenStreams;
    std::vector<std::shared_ptr<MaxBannerStream>> bannerStreams;
    std::vector<std::shared_ptr<MaxMrecStream>> mrecStreams;

private:
    std::vector<std::function<void()>> unsubscribe_;
};

} // namespace LibAds
