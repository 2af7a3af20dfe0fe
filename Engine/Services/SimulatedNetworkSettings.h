#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "Engine/Services/SimulatedAdUnit.h"

namespace Engine {

// Settings of one simulated ad network: how its start behaves and how each ad unit answers.
// Read from the object named after the network ("admob", "applovin") in "Config/ad_networks".
struct SimulatedNetworkSettings {
    static constexpr std::string_view Resource = "Config/ad_networks";

    uint32_t seed = 1;
    // Real seconds until the network reports itself started; never, when initNeverCompletes.
    double initDelaySeconds = 0.5;
    bool initNeverCompletes = false;
    // Banner and MREC views load a new ad this often once one has loaded.
    double viewRefreshSeconds = 30.0;
    // Loads the network retries by itself before it reports a failure, unless the unit turned
    // its own retries off.
    int sdkAutoRetries = 0;
    SimulatedAdUnit defaultUnit;
    std::map<std::string, SimulatedAdUnit> units;

    const SimulatedAdUnit& Unit(const std::string& adUnitId) const;
    // The unit's settings to edit, made from the defaults on first use.
    SimulatedAdUnit& Edit(const std::string& adUnitId);

    // One network's object of a settings document; absent fields keep their defaults, units
    // start from "defaultUnit". Throws on malformed JSON or wrong value types.
    static SimulatedNetworkSettings FromJson(std::string_view json, std::string_view network);
    // From the resource; none keeps the defaults, a broken one logs an error and keeps them.
    static SimulatedNetworkSettings Load(std::string_view network);
};

} // namespace Engine
