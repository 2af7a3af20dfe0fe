#pragma once
#include <map>
#include <memory>
#include <string>

#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"

namespace LibAds {

// At most one pending timer per key (an ad placement's load timeout or retry): starting a key's
// timer kills the one it replaces, and a timer that fires is forgotten before its action runs,
// so the action may start the key's next timer.
class KeyedAdsTimers {
public:
    void Start(const std::string& key, Engine::Behaviour* host, float delay, AdsTimer::Callback action);
    void Cancel(const std::string& key);

private:
    std::map<std::string, std::shared_ptr<AdsTimer>> timers_;
};

} // namespace LibAds
