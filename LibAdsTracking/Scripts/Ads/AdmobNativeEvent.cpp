#include "LibAdsTracking/Scripts/Ads/AdmobNativeEvent.h"

#include <nlohmann/json.hpp>

namespace LibAds {
namespace {

std::string Text(const nlohmann::json& obj, const char* name) {
    auto it = obj.find(name);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

std::optional<AdmobNativeEvent> AdmobNativeEvent::Parse(std::string_view json, std::string& error) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "the event is no JSON object";
        return std::nullopt;
    }
    AdmobNativeEvent ev;
    ev.event = Text(j, "event");
    auto data = j.find("data");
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
        if (auto r = d.find("AdRevenue"); r != d.end() && r->is_number()) {
            f.AdRevenue = r->get<double>();
            f.hasRevenue = true;
        }
    }
    return ev;
}

} // namespace LibAds
