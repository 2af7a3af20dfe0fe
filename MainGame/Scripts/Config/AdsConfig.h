#pragma once
#include <string>

// The game's ad constants. Network identifiers, keys and the attribution token are settings
// (GameSettings), never constants in code.
class AdsConfig {
public:
    AdsConfig();

    static constexpr float Interstitial_Delay = 90.0f;
    static constexpr float RewardVideo_Delay = 0.0f;

    static std::string Applovin_SDK_Key();
    static std::string Admob_Android_AppID();
    static std::string Admob_IOS_AppID();

    // The install-attribution app token, read when an AdsConfig is made.
    std::string Attribution_AppToken;
};
