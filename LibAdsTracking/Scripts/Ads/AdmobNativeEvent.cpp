/*
 * Turns the JSON text of one ad event into an AdmobNativeEvent. Only ParseObject can make it fail;
 * a data member that is absent or no object just leaves the defaults.
 */
#include "LibAdsTracking/Scripts/Ads/AdmobNativeEvent.h"

#include "LibAdsTracking/Scripts/Ads/NativeEventJson.h"

namespace LibAds {

using NativeEventJson::Text;

std::optional<AdmobNativeEvent> AdmobNativeEvent::Parse(std::string_view json, std::string& error) {
    const auto parsed = NativeEventJson::ParseObject(json, error);
    if (!parsed) return std::nullopt;
    const nlohmann::json& j = *parsed;
    AdmobNativeEvent ev;
    ev.event = Text(j, "event");
    auto data = j.find("data");
    // find gives end() for a missing member, so that test must come before the dereference.
    if (data != j.end() && data->is_object()) {
        const nlohmann::json& d = *data;
        AdmobNativeEventData& f = ev.data;
        f.AdProvider = Text(d, "AdProvider");
        f.AdType = Text(d, "AdType");
        f.AdFormat = Text(d, "AdFormat");
        f.AdUnitId = Text(d, "AdUnitId");
        f.AdUnitName = Text(d, "AdUnitName");
        f.AdNetworkName = Text(d, "AdNetworkName");
        f.Placement = Text(d, "Placement");
        f.AdLoadError = Text(d, "AdLoadError");
        f.AdError = Text(d, "AdError");
        f.AdRevenueCurrency = Text(d, "AdRevenueCurrency");
        // Keeping the result separates a revenue of 0 from none at all.
        f.hasRevenue = NativeEventJson::Number(d, "AdRevenue", f.AdRevenue);
    }
    return ev;
}

} // namespace LibAds
