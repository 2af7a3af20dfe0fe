/*
 * Turns one JSON text from the native module into a MaxNativeEvent, copying the known fields out
 * of the parsed object by name.
 */
#include "LibAdsTracking/Scripts/Ads/MaxNativeEvent.h"

#include "LibAdsTracking/Scripts/Ads/NativeEventJson.h"

namespace LibAds {

using NativeEventJson::Text;

std::optional<MaxNativeEvent> MaxNativeEvent::Parse(std::string_view json, std::string& error) {
    const auto parsed = NativeEventJson::ParseObject(json, error);
    if (!parsed) return std::nullopt;
    const nlohmann::json& j = *parsed;
    MaxNativeEvent ev;
    ev.event = Text(j, "event");
    auto data = j.find("data");
    // Without an object under "data" the event still parses with its default fields, so a caller
    // can receive an empty slot key.
    if (data != j.end() && data->is_object()) {
        const nlohmann::json& d = *data;
        MaxNativeEventData& f = ev.data;
        f.AdUnitName = Text(d, "AdUnitName");
        f.AdUnitId = Text(d, "AdUnitId");
        f.Placement = Text(d, "Placement");
        f.AdLoadError = Text(d, "AdLoadError");
        f.NetworkName = Text(d, "NetworkName");
        f.AdFormat = Text(d, "AdFormat");
        // The result tells a reported revenue of 0 from an absent one.
        f.hasRevenue = NativeEventJson::Number(d, "Revenue", f.Revenue);
    }
    return ev;
}

} // namespace LibAds
