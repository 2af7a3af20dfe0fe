#pragma once
#include <string>

#include "Engine/Scene/Behaviour.h"

namespace LibAds {

// A sample of the typical calls into the library; the game does not use it.
class LibAdsExample : public Engine::Behaviour {
public:
    // The store page that the rate button opens.
    std::string appIdentifier = "com.example.app";

    void Start() override;
    void OnDestroy() override;

    void OnClickRate();
    void OnClickNextLevel();
    void OnClickReward();
    void OnOpenPausePopup();
    void OnClosePausePopup();

    // Where the rate button would send the player (the desktop has no store to open).
    const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }

private:
    void OnSplashFinished();
    void OnEnterGameAdDone();

    bool subscribed_ = false;
    std::string lastOpenedUrl_;
};

} // namespace LibAds
