#pragma once
#include <memory>
#include <optional>
#include <string>

#include "LibAdsTracking/Scripts/Ads/AdsStream.h"

namespace LibAds {

class AdsTimer;

// Full-screen loader: ids are tried in configured order, the first that loads is held; when all
// fail the pass restarts from the top after 2, 4, 8, 16, 32, then 64 s of real time. The network
// loaders implement LoadId/IsIdReady/ShowId and report SDK events on the main thread.
class WaterfallStream : public AdsStream {
public:
    using AdsStream::AdsStream;
    ~WaterfallStream() override;

    void StartLoad() override { LoadFromTop(); }
    bool IsReady(const ConfigAdsDetail* usage) override;
    bool Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>& request) override;

    bool IsWaterfall() const { return AdUnitIds.size() > 1; }
    void LoadFromTop();
    void LoadCurrent();
    std::optional<std::string> FirstReadyId();
    bool IsCurrent(const std::string& adUnitId) const;

    void OnIdLoaded(const std::string& adUnitId);
    void OnIdLoadFailed(const std::string& adUnitId, const std::string& error);
    void OnIdClosed(const std::string& adUnitId);
    void OnIdShowFailed(const std::string& adUnitId);
    void OnIdRewarded(const std::string& adUnitId);

    int cursor() const { return cursor_; }
    int retryAttempt() const { return retryAttempt_; }
    bool loading() const { return loading_; }
    bool isShowing() const { return showingRequest_ != nullptr; }

protected:
    virtual void LoadId(const std::string& adUnitId) = 0;
    virtual bool IsIdReady(const std::string& adUnitId) = 0;
    virtual void ShowId(const std::string& adUnitId) = 0;

private:
    void EndShow();
    bool IsOtherShowUp(const std::string& adUnitId) const;
    void OnShowWatchdog(const std::shared_ptr<AdsShowRequest>& request, const std::string& adUnitId);

    int cursor_ = 0;
    int retryAttempt_ = 0;
    bool loading_ = false;
    std::shared_ptr<AdsTimer> retryTimer_;
    std::shared_ptr<AdsShowRequest> showingRequest_;
    std::string showingId_;
    std::shared_ptr<AdsTimer> showWatchdog_;
    // Timers hold this weakly: a loader that is gone is not called back.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace LibAds
