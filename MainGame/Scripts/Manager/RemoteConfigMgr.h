#pragma once
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "Engine/Services/RemoteConfigValue.h"
#include "MainGame/Scripts/Manager/FirebaseRemoteKey.h"
#include "MainGame/Scripts/Utils/OrderedMap.h"

class GameMgr;

// Typed reads of the game's remote values. The game registers no defaults with the service, so
// until fetched values are activated every read gives the built-in default of the key table.
class RemoteConfigMgr {
public:
    using DefaultValue = std::variant<int, bool, std::string>;
    struct KeyInfo {
        std::string serviceKey;
        DefaultValue defaultValue;
    };

    explicit RemoteConfigMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}

    GameMgr* gameMgr;

    static const OrderedMap<FirebaseRemoteKey, KeyInfo>& KeyTable();

    // The service's value for the key, read as T; the built-in default when the service holds
    // none. A reading that does not convert gives zero (false, 0, empty).
    template <class T>
    static T GetValueRemoteConfig(FirebaseRemoteKey keyRemote);
    // The built-in default converted to T; zero when it does not convert.
    template <class T>
    static T GetDefaultValue(FirebaseRemoteKey keyRemote);

private:
    static Engine::RemoteConfigValue ReadService(std::string_view serviceKey);

    template <class T>
    static T FromNumber(double v) {
        if constexpr (std::is_same_v<T, bool>) {
            return v != 0;
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<T>(v);
        } else {
            if (!std::isfinite(v)) return T{};
            const double t = std::trunc(v);
            const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
            const double lower = std::is_signed_v<T> ? -upper : 0.0;
            return (t < lower || t >= upper) ? T{} : static_cast<T>(t);
        }
    }
};

template <class T>
T RemoteConfigMgr::GetDefaultValue(FirebaseRemoteKey keyRemote) {
    const KeyInfo* info = KeyTable().Find(keyRemote);
    if (!info) return T{};
    return std::visit(
        [](const auto& v) -> T {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                if constexpr (std::is_same_v<V, std::string>) return v;
                else if constexpr (std::is_same_v<V, bool>) return v ? "True" : "False";
                else return std::to_string(v);
            } else if constexpr (std::is_arithmetic_v<T>) {
                if constexpr (std::is_same_v<V, std::string>) {
                    if constexpr (std::is_same_v<T, bool>) {
                        return EnumNames::EqualsIgnoreCase(v, "true");
                    } else {
                        double d = 0;
                        return Engine::RemoteConfigValue::TryParseDouble(v, d) ? FromNumber<T>(d) : T{};
                    }
                } else {
                    return FromNumber<T>(static_cast<double>(v));
                }
            } else {
                return T{};
            }
        },
        info->defaultValue);
}

template <class T>
T RemoteConfigMgr::GetValueRemoteConfig(FirebaseRemoteKey keyRemote) {
    const KeyInfo* info = KeyTable().Find(keyRemote);
    if (!info) return T{};
    const Engine::RemoteConfigValue value = ReadService(info->serviceKey);
    if (value.Source() == Engine::RemoteConfigSource::Static) return GetDefaultValue<T>(keyRemote);
    if constexpr (std::is_same_v<T, bool>) {
        return value.BooleanValue();
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(FromNumber<T>(static_cast<double>(value.LongValue())));
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value.DoubleValue());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.StringValue();
    } else {
        return T{};
    }
}
