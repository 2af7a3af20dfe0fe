#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/ordered_map.hpp>

#include "LibAdsTracking/Scripts/Core/ConfigPlacement.h"

namespace LibAds {

// The placement configuration: placement name to placement, in document order.
class ConfigAds {
public:
    using PlacementMap = nlohmann::ordered_map<std::string, std::shared_ptr<ConfigPlacement>>;

    static constexpr std::string_view DefaultResource = "defaultConfigAds";
    static constexpr std::string_view DefaultResourceAndroid = "defaultConfigAds";
    static constexpr std::string_view DefaultResourceIOS = "defaultConfigAdsIOS";

    ConfigAds() = default;
    explicit ConfigAds(PlacementMap map) : placements(std::move(map)) {}

    // Nothing for an empty text or a JSON null (no log); nothing with one error log when the
    // document does not read under the strict rules (enumerations by member name only).
    static std::shared_ptr<ConfigAds> FromJson(std::string_view json);
    static std::string LoadDefaultJson();
    static std::shared_ptr<ConfigAds> LoadDefault();

    std::string ToJson() const;

    // Exact (case-sensitive) lookup; nothing for an empty or unknown name.
    std::shared_ptr<ConfigPlacement> GetPlacement(std::string_view name) const;

    PlacementMap placements;
};

} // namespace LibAds
