#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace LibAds {

// The fields of one event of the Admob native module. The key of the ad travels in AdUnitName.
struct AdmobNativeEventData {
    std::string AdProvider, AdType, AdFormat, AdUnitId, AdUnitName, AdNetworkName, Placement, AdLoadError, AdError;
    double AdRevenue = 0.0;
    bool hasRevenue = false;  // AdRevenue held a number
    std::string AdRevenueCurrency;
};

// One event as the module sends it: {"event": name, "data": {fields}}.
struct AdmobNativeEvent {
    std::string event;
    AdmobNativeEventData data;

    // Fields are read leniently: a field of another type reads as empty or 0, a missing "data" as
    // an empty one. Only text that is no JSON object fails, with the parser's message.
    static std::optional<AdmobNativeEvent> Parse(std::string_view json, std::string& error);
};

} // namespace LibAds
