#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/Render/Rect.h"
#include "LibAdsTracking/Scripts/Ads/AdsShowRequest.h"
#include "LibAdsTracking/Scripts/Ads/AdsStream.h"
#include "LibAdsTracking/Scripts/Ads/BaseAds.h"
#include "LibAdsTracking/Scripts/Core/AdViewAlign.h"
#include "LibAdsTracking/Scripts/Core/ConfigAds.h"

namespace LibAds {

class AdsLib;

// The placement engine: turns the placement configuration into ads on screen. The game asks for
// a placement by name; the engine checks whether it may show now, draws one of its entries,
// finds the loader that serves it and shows it, falling back to the placement's backfill.
class AdsMgr {
public:
    using PlacementHandler = std::function<void(const std::string& placement)>;
    using AdapterFactory = std::function<std::shared_ptr<BaseAds>()>;

    static constexpr float MAX_INIT_WAIT = 5.0f;
    static constexpr std::array<std::string_view, 2> collapCtaColors{"#FF2E6E", "#2E6EFF"};
    static inline PlacementHandler onCollapShown;
    static inline PlacementHandler onCollapHidden;

    // The network adapters register how they are made; a network without a factory has no
    // adapter, so its loaders are never built and it never fills.
    static void SetAdapterFactory(AdsNetwork network, AdapterFactory factory);
    static void ClearAdapterFactories();

    explicit AdsMgr(AdsLib* owner);
    ~AdsMgr();
    AdsMgr(const AdsMgr&) = delete;
    AdsMgr& operator=(const AdsMgr&) = delete;

    void InitAds();
    void LoadConfig();
    void BuildStreams();
    void InitAdsMaxThenAdmob(std::function<void()> onAdmobInitCalled);

    bool ShowAds(const std::string& placement, std::function<void()> onClosed = {},
                 std::function<void()> onRewarded = {}, bool showOverlay = false);
    void HideAds(const std::string& placement);
    void HideAllViews();
    bool IsViewShowing(const std::string& placement) const;
    bool IsAdsReady(const std::string& placement);
    bool IsMainReady(const std::string& placement);
    bool CanEverShow(const std::string& placement);
    float GetBannerHeight() const;
    void SetMrecPosition(const std::string& placement, AdViewAlign align);
    void SetMrecPosition(const std::string& placement, const Engine::Rect& screenRect);

    static bool IsFormatSupported(AdsNetwork network, AdsFormat format);
    static bool IsNativePairSupported(AdsNetwork network, NativeLayoutType layout, NativeScriptType script);
    static std::vector<std::string> CleanIds(const std::optional<std::vector<std::string>>& ids);
    static std::string StreamKey(AdsNetwork network, AdsFormat format, const std::vector<std::string>& ids);
    static std::string StreamKeyFor(const std::string& placement, const ConfigAdsDetail& entry,
                                    const std::vector<std::string>& ids);

    // Remote values are bounded before use: negative intervals count as 0, native refresh
    // periods below the floor count as the floor, close-script seconds are capped.
    static constexpr int32_t MinNativeRefreshSeconds = 5;
    static constexpr int32_t MaxNativeParamSeconds = 30;
    static void BoundConfig(ConfigAds& config);

    const std::shared_ptr<ConfigAds>& Config() const { return config_; }
    void SetConfig(std::shared_ptr<ConfigAds> config) { config_ = std::move(config); }

    AdsLib* gameMgr;
    std::map<AdsNetwork, std::shared_ptr<BaseAds>> dictAdsNetwork;
    std::vector<std::shared_ptr<AdsStream>> streams;
    // Keyed by entry identity; the configuration keeps the entries alive.
    std::unordered_map<const ConfigAdsDetail*, std::shared_ptr<AdsStream>> streamByDetail;
    std::unordered_map<std::string, float> lastTimeShowByPlacement;
    std::map<std::string, std::shared_ptr<AdsStream>> viewByPlacement;
    std::set<std::string> warnedPercentage;
    std::set<std::string> warnedUnknownPlacement;
    std::optional<std::string> showingCollapPlacement;
    bool isAdmobInitCalled = false;

private:
    struct StreamGroup {
        AdsNetwork network;
        AdsFormat format;
        std::vector<std::string> adUnitIds;
        std::vector<std::shared_ptr<ConfigAdsDetail>> usages;
    };

    bool TryShow(const std::string& placement, const std::shared_ptr<AdsShowRequest>& request);
    bool TryShowDetail(const std::string& placement, const std::shared_ptr<ConfigAdsDetail>& entry,
                       const std::shared_ptr<AdsShowRequest>& request);
    std::shared_ptr<ConfigAdsDetail> RollMain(const std::string& placement, const ConfigPlacement& cfg);
    std::shared_ptr<ConfigPlacement> GetPlacementOrWarn(const std::string& placement);
    bool IsIntervalPassed(const std::string& placement) const;
    static bool IsRewardPlacement(const ConfigPlacement& cfg);
    bool IsDetailReady(const std::shared_ptr<ConfigAdsDetail>& entry);
    std::shared_ptr<AdsStream> StreamFor(const ConfigAdsDetail* entry) const;
    Engine::Behaviour* TimerHost() const;

    std::shared_ptr<ConfigAds> config_;
    // Close actions and timers hold this weakly: an engine that is gone is not called back.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace LibAds
