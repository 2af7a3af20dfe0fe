#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <variant>

#include "Engine/Scene/Routine.h"
#include "Engine/Services/RemoteConfigService.h"
#include "LibAdsTracking/Scripts/Core/FirebaseRemoteKey.h"

namespace LibAds {

class AdsLib;

// The ads library's remote-config reader: registers the library's defaults, fetches and
// activates within one deadline, and reads typed values.
class RemoteConfigMgr {
public:
    struct KeyInfo {
        std::string key;
        Engine::RemoteConfigService::DefaultValue defaultValue;
    };

    static constexpr double REMOTE_CONFIG_FETCH_TIMEOUT = 5.0;

    explicit RemoteConfigMgr(AdsLib* owner) : gameMgr(owner) {}

    // Text of the resource "defaultConfigAds", read once; empty when the resource is missing.
    static const std::string& defaultConfigAds();
    static const std::map<FirebaseRemoteKey, KeyInfo>& KeyTable();
    static std::string KeyText(FirebaseRemoteKey key);

    void LoadDefaultConfig();
    Engine::Routine ieFetchAndActivateRemoteConfig();

    // The service's current value (the registered default until a fetched value is activated).
    template <class T>
    static T GetValueRemoteConfig(FirebaseRemoteKey key) {
        const auto v = Engine::RemoteConfigService::Instance().GetValue(KeyText(key));
        if constexpr (std::is_same_v<T, bool>) {
            return v.BooleanValue();
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<T>(v.LongValue());
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(v.DoubleValue());
        } else if constexpr (std::is_same_v<T, std::string>) {
            return v.StringValue();
        } else {
            return T{};
        }
    }

    // The built-in default as the asked type, or the type's zero value when it does not convert.
    template <class T>
    static T GetDefaultValue(FirebaseRemoteKey key) {
        auto it = KeyTable().find(key);
        if (it == KeyTable().end()) return T{};
        return std::visit(
            [](const auto& d) -> T {
                using D = std::decay_t<decltype(d)>;
                if constexpr (std::is_same_v<T, std::string> && std::is_same_v<D, std::string>) {
                    return d;
                } else if constexpr (std::is_arithmetic_v<T> && std::is_arithmetic_v<D>) {
                    return static_cast<T>(d);
                } else {
                    return T{};
                }
            },
            it->second.defaultValue);
    }

    AdsLib* gameMgr;
};

} // namespace LibAds
