#pragma once
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Engine/Services/SimulatedNetworkSettings.h"

namespace Engine {

// Settings of one simulated native-ad module (the phone's Java side of native ads), read from
// the object named after the module ("admobNative", "maxNative") in "Config/ad_networks": the
// network part (seed, start, ad units with their fill, latency, errors, no answer as "nullAd",
// expiry) and what only natives have.
struct SimulatedNativeSettings {
    SimulatedNetworkSettings network;
    // Java classes of the module that are left out of the build (full names).
    std::set<std::string> missingClasses;
    // Share in [0, 1] of loads whose ad has the same content as the unit's previous ad.
    float duplicateShare = 0.0f;
    // Scripted failures: every show call throws on the UI thread; the split pool cannot give
    // its ads out (its size reads -1 and split shows fail to display).
    bool showCallsThrow = false;
    bool poolBroken = false;
    // The display density the activity reports (0 reads as unknown); none leaves the screen's.
    std::optional<float> density;

    bool IsMissing(const std::string& javaClass) const { return missingClasses.count(javaClass) != 0; }

    // The module's object of a settings document; absent fields keep their defaults. Throws on
    // malformed JSON, wrong value types and values out of range.
    static SimulatedNativeSettings FromJson(std::string_view json, std::string_view module);
    // From the resource; none keeps the defaults, a broken one logs an error and keeps them.
    static SimulatedNativeSettings Load(std::string_view module);
};

} // namespace Engine
