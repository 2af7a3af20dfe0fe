#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LibAdsTracking/Scripts/Core/AdsEnums.h"
#include "LibAdsTracking/Scripts/Core/ConfigAdsDetail.h"

namespace LibAds {

class AdsStream;

// The adapter of one ad network: starts the network and makes its loaders.
class BaseAds {
public:
    explicit BaseAds(AdsNetwork network) : network(network) {}
    virtual ~BaseAds() = default;

    virtual void Init() = 0;
    // A new loader for the format, or none when the network does not serve it.
    virtual std::shared_ptr<AdsStream> CreateStream(int index, AdsFormat format, std::vector<std::string> adUnitIds,
                                                    std::vector<std::shared_ptr<ConfigAdsDetail>> usages) = 0;

    bool IsInited() const { return isInited; }
    // Runs the action at once when the network is ready, else queues it.
    void WhenInited(std::function<void()> action);

    const AdsNetwork network;

protected:
    // Called by the derived adapter when its network is ready; only the first call counts.
    void OnInited();

    bool isInited = false;
    std::vector<std::function<void()>> listActionWaitInit;
};

} // namespace LibAds
