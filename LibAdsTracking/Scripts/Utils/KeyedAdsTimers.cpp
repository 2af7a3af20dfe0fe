/*
 * Maps each key to its pending one-shot timer; Cancel and the firing callback both drop the entry.
 */
#include "LibAdsTracking/Scripts/Utils/KeyedAdsTimers.h"

#include <utility>

namespace LibAds {

void KeyedAdsTimers::Start(const std::string& key, Engine::Behaviour* host, float delay, AdsTimer::Callback action) {
    Cancel(key);
    auto timer = AdsTimer::DelayedCall(host, delay, [this, key, action = std::move(action)] {
        // The routine still owns the timer, so erasing the entry does not destroy it in
        // mid-callback.
        timers_.erase(key);
        action();
    });
    if (timer) timers_[key] = std::move(timer);
}

void KeyedAdsTimers::Cancel(const std::string& key) {
    if (auto it = timers_.find(key); it != timers_.end()) {
        AdsTimerExtension::SafeKill(it->second);
        timers_.erase(it);
    }
}

} // namespace LibAds
