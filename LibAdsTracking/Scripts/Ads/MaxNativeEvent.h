#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace LibAds {

// The fields of one event of the Applovin native module. The slot key travels in AdUnitName.
struct MaxNativeEventData {
    std::string AdUnitName, AdUnitId, Placement, AdLoadError;
    double Revenue = 0.0;
    bool hasRevenue = false;  // Revenue held a number
    std::string NetworkName, AdFormat;
};

// One event as the module sends it: {"event": name, "data": {fields}}.
struct MaxNativeEvent {
    std::string event;
    MaxNativeEventData data;

    // Fields are read leniently: a field of another type reads as empty or 0, a missing "data" as
    // an empty one. Only text that is no JSON object fails, with the parser's message.
    static std::optional<MaxNativeEvent> Parse(std::string_view json, std::string& error);
};

} // namespace LibAds
