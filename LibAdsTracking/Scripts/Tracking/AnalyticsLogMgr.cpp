/*
 * Forwards events, user properties and ad revenue to the analytics and attribution services. Plain
 * events pass through GuardLogEvent, which turns exceptions into warnings, while analytics revenue
 * passes through LogImpression, which drops them. The revenue overloads reduce an AdValue, a
 * MaxAdInfo or loose values to one record per service, and the China flag is read at each send.
 * PostAdmobPaidEvent queues both records of an impression for the main thread.
 */
#include "LibAdsTracking/Scripts/Tracking/AnalyticsLogMgr.h"

#include <exception>
#include <stdexcept>

#include "Engine/Core/Debug.h"
#include "Engine/Services/AttributionService.h"
#include "LibAdsTracking/Scripts/Tracking/CheckIpLocation.h"
#include "LibAdsTracking/Scripts/Utils/MainThreadQueue.h"

namespace LibAds {
namespace {

using Engine::AnalyticsParameter;

// Callers do their parameter building inside the callable, so a failure there is caught as well as
// one in the service. The second handler is for thrown objects that do not derive from
// std::exception.
template <class F>
void GuardLogEvent(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[AnalyticsLogMgr] log event loi: ") + e.what());
    } catch (...) {
        Engine::Debug::LogWarning("[AnalyticsLogMgr] log event loi: unknown error");
    }
}

void LogImpression(std::string_view platform, std::string_view source, std::string_view adUnitId,
                   std::string_view format, double value, std::string_view currency) {
    // Revenue analytics must never disturb the ad flow: errors are dropped silently.
    try {
        // Inside the try block, so a failure while reading the flag is dropped like one from the
        // service.
        if (CheckIpLocation::IsChinaCountry()) return;
        Engine::AnalyticsService::LogEvent("ad_impression", {
                                                                {"ad_platform", std::string(platform)},
                                                                {"ad_source", std::string(source)},
                                                                {"ad_unit_name", std::string(adUnitId)},
                                                                {"ad_format", std::string(format)},
                                                                {"value", value},
                                                                {"currency", std::string(currency)},
                                                            });
    } catch (...) {
    }
}

// Only empty text is replaced; a string of blanks is passed on as it is.
std::string OrDefault(std::string_view text, std::string_view fallback) {
    return std::string(text.empty() ? fallback : text);
}

} // namespace

void AnalyticsLogMgr::FireBaseLogEvent(std::string_view name) {
    GuardLogEvent([&] { Engine::AnalyticsService::LogEvent(name); });
}

void AnalyticsLogMgr::FireBaseLogEvent(std::string_view name, const std::optional<Pairs>& pairs) {
    GuardLogEvent([&] {
        // The exception does not leave this method: the surrounding guard catches it and logs the
        // message. An empty list is different from an absent one and still sends the event,
        // without parameters.
        if (!pairs) throw std::invalid_argument("pairs is null");
        std::vector<AnalyticsParameter> params;
        params.reserve(pairs->size());
        for (const auto& [key, value] : *pairs) params.push_back({key, value});
        Engine::AnalyticsService::LogEvent(name, params);
    });
}

void AnalyticsLogMgr::FireBaseLogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    GuardLogEvent([&] { Engine::AnalyticsService::LogEvent(name, parameters); });
}

void AnalyticsLogMgr::SetUserProperty(std::string_view name, std::string_view value) {
    // Has its own handlers rather than GuardLogEvent so that the log tells a failed property from
    // a failed event.
    try {
        Engine::AnalyticsService::SetUserProperty(name, value);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[AnalyticsLogMgr] set user property loi: ") + e.what());
    } catch (...) {
        Engine::Debug::LogWarning("[AnalyticsLogMgr] set user property loi: unknown error");
    }
}

// These strings are sent as ad_format and differ from the enum names, so changing one changes the
// reported data. Banner, and a value outside the enum, fall through to EnumName.
std::string AnalyticsLogMgr::LegacyFormatName(AdsFormat format) {
    switch (format) {
    case AdsFormat::AppOpen: return "OpenAd";
    case AdsFormat::Inter: return "Interstitial";
    case AdsFormat::Reward: return "RewardVideo";
    case AdsFormat::Native: return "NativeAds";
    case AdsFormat::Mrec: return "MRecBanner";
    case AdsFormat::Banner: break;
    }
    return std::string(EnumName(format));
}

double AnalyticsLogMgr::MicrosToValue(int64_t micros) {
    // A float holds 24 significant bits, so large amounts lose their last digits: 16777217 micros
    // becomes 16777216 before the division and gives about 16.777216. Dividing in double would
    // report slightly different values.
    const float units = static_cast<float>(micros) / 1000000.0f;
    return static_cast<double>(units);
}

// The currency code is passed on unchanged, even when empty; the overload taking a plain revenue
// number substitutes USD instead.
void AnalyticsLogMgr::AnalyticsTrackRevenue(const AdValue& adValue, AdsFormat format, std::string_view adUnitId) {
    LogImpression("GoogleAdMobSDK", "Google AdMob", adUnitId, LegacyFormatName(format),
                  MicrosToValue(adValue.valueMicros), adValue.currencyCode);
}

void AnalyticsLogMgr::AnalyticsTrackRevenue(double revenue, std::string_view currency, std::string_view network,
                                            std::string_view adUnitId, std::string_view adFormat) {
    LogImpression("GoogleAdMobSDK", OrDefault(network, "Google AdMob"), adUnitId, adFormat, revenue,
                  OrDefault(currency, "USD"));
}

void AnalyticsLogMgr::AnalyticsTrackRevenueMax(double revenue, std::string_view networkName,
                                               std::string_view adUnitId, std::string_view adFormat) {
    // This path takes no currency argument and always reports USD. An empty network name is not
    // replaced here.
    LogImpression("AppLovin", networkName, adUnitId, adFormat, revenue, "USD");
}

void AnalyticsLogMgr::AnalyticsTrackRevenueMax(const MaxAdInfo& adInfo) {
    AnalyticsTrackRevenueMax(adInfo.revenue, adInfo.networkName, adInfo.adUnitIdentifier, adInfo.adFormat);
}

void AnalyticsLogMgr::AttributionTrackRevenue(const AdValue& adValue) {
    // The attribution methods call their service directly instead of going through LogImpression,
    // so each one that sends needs its own country test.
    if (CheckIpLocation::IsChinaCountry()) return;
    // The AdValue form has no network, ad unit or placement to give, so those three fields are
    // left absent rather than sent as empty text.
    Engine::AttributionService::TrackAdRevenue(
        {"admob_sdk", MicrosToValue(adValue.valueMicros), adValue.currencyCode, std::nullopt, std::nullopt, std::nullopt});
}

void AnalyticsLogMgr::AttributionTrackRevenue(double revenue, std::string_view currency, std::string_view network,
                                              std::string_view adUnitId, std::string_view placement) {
    if (CheckIpLocation::IsChinaCountry()) return;
    Engine::AttributionService::TrackAdRevenue({"admob_sdk", revenue, OrDefault(currency, "USD"), std::string(network),
                                                std::string(adUnitId), std::string(placement)});
}

void AnalyticsLogMgr::AttributionTrackRevenueMax(double revenue, std::string_view networkName,
                                                 std::string_view adUnitId, std::string_view placement) {
    if (CheckIpLocation::IsChinaCountry()) return;
    Engine::AttributionService::TrackAdRevenue({"applovin_max_sdk", revenue, "USD", std::string(networkName),
                                                std::string(adUnitId), std::string(placement)});
}

void AnalyticsLogMgr::AttributionTrackRevenueMax(const MaxAdInfo& adInfo) {
    // Passes the placement where the analytics counterpart passes the ad format.
    AttributionTrackRevenueMax(adInfo.revenue, adInfo.networkName, adInfo.adUnitIdentifier, adInfo.placement);
}

void AnalyticsLogMgr::PostAdmobPaidEvent(const AdValue& adValue, AdsFormat format, std::string_view adUnitId) {
    try {
        // The ad unit id is copied into a string because the caller's view may be gone when the
        // task runs. The country flag is also read at that time, not when the event is posted.
        MainThreadQueue::Post([adValue, format, id = std::string(adUnitId)] {
            AttributionTrackRevenue(adValue);
            AnalyticsTrackRevenue(adValue, format, id);
        });
    } catch (...) {
        // Copying the values failed (out of memory): the impression is lost, the network thread is not.
    }
}

} // namespace LibAds
