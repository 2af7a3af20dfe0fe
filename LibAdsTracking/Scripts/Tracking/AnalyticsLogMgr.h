#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Services/AnalyticsService.h"
#include "LibAdsTracking/Scripts/Core/AdsEnums.h"
#include "LibAdsTracking/Scripts/Tracking/AdValue.h"
#include "LibAdsTracking/Scripts/Tracking/MaxAdInfo.h"

namespace LibAds {

// The library's only door to the analytics and attribution services. Errors never reach callers.
// Revenue records are skipped while the device was last placed in China.
class AnalyticsLogMgr {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    static void FireBaseLogEvent(std::string_view name);
    // One text parameter per pair, in order; an absent array is logged as an error, not raised.
    static void FireBaseLogEvent(std::string_view name, const std::optional<Pairs>& pairs);
    static void FireBaseLogEvent(std::string_view name, const std::vector<Engine::AnalyticsParameter>& parameters);
    static void SetUserProperty(std::string_view name, std::string_view value);

    static std::string LegacyFormatName(AdsFormat format);
    // Micros to units the way the network's own reporting does: single precision, then widened.
    static double MicrosToValue(int64_t micros);

    static void AnalyticsTrackRevenue(const AdValue& adValue, AdsFormat format, std::string_view adUnitId);
    static void AnalyticsTrackRevenue(double revenue, std::string_view currency, std::string_view network,
                                      std::string_view adUnitId, std::string_view adFormat);
    static void AnalyticsTrackRevenueMax(double revenue, std::string_view networkName, std::string_view adUnitId,
                                         std::string_view adFormat);
    static void AnalyticsTrackRevenueMax(const MaxAdInfo& adInfo);

    static void AttributionTrackRevenue(const AdValue& adValue);
    static void AttributionTrackRevenue(double revenue, std::string_view currency, std::string_view network,
                                        std::string_view adUnitId, std::string_view placement);
    static void AttributionTrackRevenueMax(double revenue, std::string_view networkName, std::string_view adUnitId,
                                           std::string_view placement);
    static void AttributionTrackRevenueMax(const MaxAdInfo& adInfo);

    // The "Admob" network raises its paid event on its own thread: the two records of the
    // impression (attribution first, then analytics) are sent from the main thread's next poll.
    // Safe from any thread; never throws.
    static void PostAdmobPaidEvent(const AdValue& adValue, AdsFormat format, std::string_view adUnitId);
};

} // namespace LibAds
