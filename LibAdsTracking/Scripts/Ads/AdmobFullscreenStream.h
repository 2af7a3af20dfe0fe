#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LibAdsTracking/Scripts/Ads/WaterfallStream.h"
#include "LibAdsTracking/Scripts/Tracking/AdValue.h"

namespace Engine {
class SimulatedAdmobAd;
struct SimulatedAdError;
}

namespace LibAds {

// Interstitial, rewarded or app-open ads of the "Admob" network over the waterfall. The network
// answers on its own threads; every result is handed to the main thread before it touches the
// loader. An app-open ad is shown only within AppOpenTimeout of its load.
class AdmobFullscreenStream : public WaterfallStream {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr std::chrono::hours AppOpenTimeout{4};

    AdmobFullscreenStream(int index, AdsFormat format, std::vector<std::string> adUnitIds,
                          std::vector<std::shared_ptr<ConfigAdsDetail>> usages);
    ~AdmobFullscreenStream() override;

    // Runs the action on the main thread during a later frame (the network's executor).
    static void OnMain(std::function<void()> action);
    // The local clock that app-open expiry reads (tests inject one; none restores the system's).
    static void SetClock(Clock clock);
    static std::chrono::system_clock::time_point Now();

    void DestroyInter(const std::string& adUnitId);
    void DestroyReward(const std::string& adUnitId);
    void DestroyAppOpen(const std::string& adUnitId);
    // The two revenue records of one paid impression: attribution, then analytics.
    void TrackRevenue(const AdValue& adValue, const std::string& adUnitId);

    std::map<std::string, std::shared_ptr<Engine::SimulatedAdmobAd>> interById;
    std::map<std::string, std::shared_ptr<Engine::SimulatedAdmobAd>> rewardById;
    std::map<std::string, std::shared_ptr<Engine::SimulatedAdmobAd>> appOpenById;
    std::map<std::string, std::chrono::system_clock::time_point> appOpenExpireById;

protected:
    void LoadId(const std::string& adUnitId) override;
    bool IsIdReady(const std::string& adUnitId) override;
    void ShowId(const std::string& adUnitId) override;

private:
    void OnLoadResult(const std::string& adUnitId, std::shared_ptr<Engine::SimulatedAdmobAd> ad,
                      const std::optional<Engine::SimulatedAdError>& error);
    void Attach(const std::shared_ptr<Engine::SimulatedAdmobAd>& ad, const std::string& adUnitId);
    std::map<std::string, std::shared_ptr<Engine::SimulatedAdmobAd>>* MapOfFormat();

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace LibAds
