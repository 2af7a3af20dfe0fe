/*
 * Loads the library's settings once and hands out one shared copy. Current fills an optional on
 * first use by passing the resource text through FromJson, and later calls return the stored
 * object. One mutex guards loading, replacing and clearing, but not the use of the returned
 * reference.
 */
#include "LibAdsTracking/Scripts/Core/AdsSettings.h"

#include <mutex>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/IO/JsonRead.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

namespace LibAds {
namespace {

std::mutex& SettingsMutex() {
    static std::mutex m;
    return m;
}
// Empty means not loaded yet. As a function-local static it is built on first call, so it does not
// depend on the start-up order of other files.
std::optional<AdsSettings>& Loaded() {
    static std::optional<AdsSettings> s;
    return s;
}

template <class T>
void Take(const nlohmann::json& j, const char* key, T& out) {
    // The field's present value is the fallback, so the defaults live only in the class
    // declaration.
    out = Engine::JsonRead::Member<T>(j, key, out);
}

} // namespace

AdsSettings AdsSettings::FromJson(std::string_view json) {
    const auto j = nlohmann::json::parse(json.begin(), json.end());
    if (!j.is_object()) throw std::runtime_error("ads settings must be a JSON object");
    AdsSettings s;
    Take(j, "consentTestDeviceId", s.consentTestDeviceId);
    Take(j, "consentDebug", s.consentDebug);
    Take(j, "consentDebugGeography", s.consentDebugGeography);
    Take(j, "countryCheckTimeoutSeconds", s.countryCheckTimeoutSeconds);
    Take(j, "countryCheckMaxBodyBytes", s.countryCheckMaxBodyBytes);
    Take(j, "allowLoopbackHttp", s.allowLoopbackHttp);
    Take(j, "showWatchdogSeconds", s.showWatchdogSeconds);
    return s;
}

const AdsSettings& AdsSettings::Current() {
    std::lock_guard lock(SettingsMutex());
    if (!Loaded()) {
        const std::string text = UltilsFuntion::LoadTextFile(Resource);
        try {
            Loaded() = FromJson(text);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[AdsSettings] khong doc duoc Resources/Config/ads_settings.json - ") +
                                    e.what());
            // Storing the defaults marks the settings as loaded, so a broken resource is neither
            // read nor logged again on each call.
            Loaded() = AdsSettings{};
        }
    }
    return *Loaded();
}

void AdsSettings::SetCurrentForTesting(const AdsSettings& settings) {
    std::lock_guard lock(SettingsMutex());
    Loaded() = settings;
}

// The next Current() reads the resource again. Destroys the stored object, so references obtained
// earlier must not be used afterwards.
void AdsSettings::ReloadForTesting() {
    std::lock_guard lock(SettingsMutex());
    Loaded().reset();
}

} // namespace LibAds
