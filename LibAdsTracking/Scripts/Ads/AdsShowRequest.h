#pragma once
#include <functional>
#include <string>

namespace LibAds {

// One show call. Every party that ends a show closes the request, so `onClosed` runs at most once.
class AdsShowRequest {
public:
    AdsShowRequest() = default;
    AdsShowRequest(std::string placement, std::function<void()> onClosed, std::function<void()> onRewarded,
                   bool showOverlay)
        : placement(std::move(placement)),
          onClosed(std::move(onClosed)),
          onRewarded(std::move(onRewarded)),
          showOverlay(showOverlay) {}

    std::string placement;
    std::function<void()> onClosed;
    std::function<void()> onRewarded;
    bool showOverlay = false;
    bool closed = false;

    void Close();
    // Runs `onRewarded` each time it is called.
    void Reward();
};

} // namespace LibAds
