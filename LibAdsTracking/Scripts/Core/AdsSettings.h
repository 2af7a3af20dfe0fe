#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace LibAds {

// Deployment settings of the ads library, read from the text resource "Config/ads_settings":
// the consent test device and the library's safety limits. The network identifiers and the
// country endpoint come from the game (its settings file) through the library's options. The
// repository ships harmless placeholders.
class AdsSettings {
public:
    static constexpr std::string_view Resource = "Config/ads_settings";

    // 32 upper-case hexadecimal digits; only that device sees the consent debug geography.
    std::string consentTestDeviceId;
    // Off in shipped builds: the consent request then carries no debug geography and no test device.
    bool consentDebug = false;
    std::string consentDebugGeography = "EEA";
    double countryCheckTimeoutSeconds = 10.0;
    std::size_t countryCheckMaxBodyBytes = 4096;
    // Plain http is accepted only for a loopback address, and only when this is set (tests).
    bool allowLoopbackHttp = false;
    // A full-screen show with no close or failure report within this many seconds is closed.
    double showWatchdogSeconds = 180.0;

    // Loaded on first use; a missing or broken resource logs one error and keeps the defaults.
    static const AdsSettings& Current();
    static void SetCurrentForTesting(const AdsSettings& settings);
    static void ReloadForTesting();
    // Reads a settings document; fields that are absent keep their defaults. Throws on bad JSON.
    static AdsSettings FromJson(std::string_view json);
};

} // namespace LibAds
