#pragma once
#include <memory>
#include <string>
#include <vector>

#include "LibAdsTracking/Scripts/Ads/AdsShowRequest.h"
#include "LibAdsTracking/Scripts/Core/AdsEnums.h"
#include "LibAdsTracking/Scripts/Core/ConfigAdsDetail.h"

namespace Engine {
class Behaviour;
}

namespace LibAds {

// A loader: keeps ads of one network, format and id list available and shows them. One loader
// serves every configuration entry that asks for the same ads.
class AdsStream {
public:
    AdsStream(int index, AdsNetwork network, AdsFormat format, std::vector<std::string> adUnitIds,
              std::vector<std::shared_ptr<ConfigAdsDetail>> usages);
    virtual ~AdsStream() = default;

    virtual void StartLoad() = 0;
    virtual bool IsReady(const ConfigAdsDetail* usage) = 0;
    // True when the show has started; false leaves the request untouched.
    virtual bool Show(const ConfigAdsDetail* usage, const std::shared_ptr<AdsShowRequest>& request) = 0;
    virtual void Hide() {}

    // "Admob_Inter_0": the prefix of the loader's log lines.
    const std::string& Name() const { return name_; }
    // False while all ads are switched off; no load starts then.
    static bool CanLoad();
    // Where loaders run their timers: the front object's host, none without a front object.
    static Engine::Behaviour* Host();

    const int Index;
    const AdsNetwork Network;
    const AdsFormat Format;
    const std::vector<std::string> AdUnitIds;
    std::vector<std::shared_ptr<ConfigAdsDetail>> Usages;

private:
    std::string name_;
};

} // namespace LibAds
