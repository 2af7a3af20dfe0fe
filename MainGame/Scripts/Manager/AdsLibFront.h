/*
 * Implements AdsFront by forwarding to the running ads library and holds no state of its own.
 * StartLibrary must run before the calls that need the instance; OnSplashFinished hands out a
 * static event and works earlier too.
 */
#pragma once
#include "MainGame/Scripts/Manager/AdsFront.h"

// The ads library itself, reached through AdsLib::instance at every call.
class AdsLibFront : public AdsFront {
public:
    void StartLibrary() override;
    bool ShowAds(const std::string& placement, std::function<void()> onClosed, std::function<void()> onRewarded,
                 bool showOverlay) override;
    void HideAds(const std::string& placement) override;
    bool IsAdsReady(const std::string& placement) override;
    float GetBannerHeight() override;
    void SetMrecPosition(const std::string& placement, LibAds::AdViewAlign align) override;
    void ShowConsentForm() override;
    void RequestATTIOS() override;
    bool IsSplashFinished() override;
    Engine::Event<>& OnSplashFinished() override;
};
