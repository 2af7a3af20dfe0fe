#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "LibAdsTracking/Scripts/Ads/NativeCacheStream.h"

namespace LibAds {

// The Applovin network's native cache stream, over the Applovin native bridge. An ad that the
// network reports expired leaves its slot at once and is replaced.
class MaxNativeStream : public NativeCacheStream {
public:
    MaxNativeStream(int index, std::vector<std::string> adUnitIds, std::vector<std::shared_ptr<ConfigAdsDetail>> usages);
    ~MaxNativeStream() override;

    bool Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>& request) override;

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

private:
    Engine::HandlerKey loaded_{}, expired_{};
    bool subscribed_ = false;
};

} // namespace LibAds
