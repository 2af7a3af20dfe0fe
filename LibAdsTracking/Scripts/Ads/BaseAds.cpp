#include "LibAdsTracking/Scripts/Ads/BaseAds.h"

#include <exception>

#include "Engine/Core/Debug.h"

namespace LibAds {

void BaseAds::WhenInited(std::function<void()> action) {
    if (!action) return;
    if (isInited) {
        action();
        return;
    }
    listActionWaitInit.push_back(std::move(action));
}

void BaseAds::OnInited() {
    if (isInited) return;
    isInited = true;
    // Actions queued from here on run at once, so the queue cannot grow while it is walked.
    auto queued = std::move(listActionWaitInit);
    listActionWaitInit.clear();
    const std::string prefix = "[" + std::string(EnumName(network)) + "] ";
    for (auto& action : queued) {
        try {
            action();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(prefix + "loi khi chay action cho init: " + e.what());
        } catch (...) {
            Engine::Debug::LogError(prefix + "loi khi chay action cho init");
        }
    }
}

} // namespace LibAds
