#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Engine/Services/SimulatedAdTypes.h"
#include "Engine/Services/SimulatedAdUnit.h"

namespace Engine {

// A loaded full-screen ad of the simulated "Admob" network. Its events are raised on the
// network's worker thread; handlers must post their work to the main thread themselves.
class SimulatedAdmobAd : public std::enable_shared_from_this<SimulatedAdmobAd> {
public:
    SimulatedAdmobAd(SimulatedAdFormat format, std::string adUnitId, SimulatedAdUnit unit)
        : format_(format), adUnitId_(std::move(adUnitId)), unit_(std::move(unit)) {}

    // True until the ad has been shown or destroyed.
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    // Covers the screen; a rewarded ad calls onUserEarnedReward (worker thread) when watched to the end.
    void Show(std::function<void(const SimulatedReward&)> onUserEarnedReward = {});
    void Destroy() { destroyed_ = true; }

    std::function<void(const SimulatedAdValue&)> OnAdPaid;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const SimulatedAdError&)> OnAdFullScreenContentFailed;

    SimulatedAdFormat format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }
    bool destroyed() const { return destroyed_; }

private:
    void Fail(const std::string& message);

    SimulatedAdFormat format_;
    std::string adUnitId_;
    SimulatedAdUnit unit_;
    bool shown_ = false;
    bool destroyed_ = false;
};

} // namespace Engine
