#pragma once
#include <functional>
#include <string>

#include "Engine/Core/Event.h"
#include "LibAdsTracking/Scripts/Core/AdViewAlign.h"

// What the shell asks of the ads library. The game reaches the library only through this, so
// that a test can put a scripted library in its place.
class AdsFront {
public:
    virtual ~AdsFront() = default;

    // Starts the library with the game's options.
    virtual void StartLibrary() = 0;

    virtual bool ShowAds(const std::string& placement, std::function<void()> onClosed,
                         std::function<void()> onRewarded, bool showOverlay) = 0;
    virtual void HideAds(const std::string& placement) = 0;
    virtual bool IsAdsReady(const std::string& placement) = 0;
    virtual float GetBannerHeight() = 0;
    virtual void SetMrecPosition(const std::string& placement, LibAds::AdViewAlign align) = 0;
    virtual void ShowConsentForm() = 0;
    virtual void RequestATTIOS() = 0;
    virtual bool IsSplashFinished() = 0;
    // Raised once, when the splash ends.
    virtual Engine::Event<>& OnSplashFinished() = 0;
};
