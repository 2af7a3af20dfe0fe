#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "LibAdsTracking/Scripts/Ads/NativeCacheStream.h"
#include "LibAdsTracking/Scripts/Ads/NativeShowPlans.h"
#include "LibAdsTracking/Scripts/Core/AdsEnums.h"
#include "LibAdsTracking/Scripts/Core/ConfigAdsDetail.h"

namespace LibAds {

// The Admob network's native cache stream, over the Admob native bridge. Its static builders of
// full-screen settings are shared by both networks' streams.
class AdmobNativeStream : public NativeCacheStream {
public:
    AdmobNativeStream(int index, std::vector<std::string> adUnitIds, std::vector<std::shared_ptr<ConfigAdsDetail>> usages);
    ~AdmobNativeStream() override;

    bool Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>& request) override;
    // At least one entry is a collapsible native: ads come in landscape media, ad choices top left.
    bool forCollap() const { return forCollap_; }

    // The theme is drawn before the split arrangement.
    static FakeInterConfig BuildFakeInterConfig(const ConfigAdsDetail& usage);
    static TwoStepConfig BuildTwoStepConfig(const ConfigAdsDetail& usage);
    static bool ResolveDarkTheme(NativeTheme theme);
    static bool ResolveSplitLayoutB(NativeSplitLayout layout);

protected:
    bool BackendSupported() override;
    void SubscribeLoaded() override;
    void Unsubscribe() override;
    void LoadKey(const std::string& key, const std::string& adUnitId) override;
    bool IsKeyLoaded(const std::string& key) override;
    std::string ContentKey(const std::string& key) override;
    void Discard(const std::string& key) override;
    void SetOnScreen(const std::string& key, bool onScreen) override;
    bool IsOnScreen(const std::string& key) override;
    void SetLoadPaused(const std::string& key, bool paused) override;
    bool IsShowingFullScreen() override;
    void HideViewKey(const std::string& key, bool collap) override;
    void OnViewDismissed(const std::string& key, bool collap) override;

private:
    bool forCollap_ = false;
    Engine::HandlerKey loaded_{};
    bool subscribed_ = false;
};

} // namespace LibAds
