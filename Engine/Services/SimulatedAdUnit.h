#pragma once
#include <cstdint>
#include <string>

#include "Engine/Core/Random.h"

namespace Engine {

// How one ad unit of a simulated ad network behaves. Tests script these; a player sets them in
// "Config/ad_networks".
struct SimulatedAdUnit {
    // Chance in [0, 1] that a load fills.
    float fillRatio = 1.0f;
    // Real seconds from a load request to its answer.
    double loadLatencySeconds = 0.5;
    // What a load that does not fill reports: a message, and the name of an error code.
    std::string errorMessage = "No fill";
    std::string errorCode = "NO_FILL";
    // A filling load answers with neither an error nor an ad.
    bool nullAd = false;
    // Shows fail with this message instead of covering the screen.
    bool showFails = false;
    std::string showErrorMessage = "Ad failed to show";
    // Seconds a full-screen ad plays before its close button (or its reward) comes.
    double countdownSeconds = 5.0;
    int rewardAmount = 1;
    std::string rewardType = "reward";
    // Paid value of one impression: micros of the currency, or revenue in dollars.
    int64_t paidValueMicros = 1000;
    std::string currencyCode = "USD";
    double revenue = 0.001;
    std::string networkName = "Simulated";
    // Real seconds a loaded native ad stays showable (0: for ever).
    double expirySeconds = 0;

    bool RollFill(RandomSource& random) const {
        if (fillRatio >= 1.0f) return true;
        if (fillRatio <= 0.0f) return false;
        return random.Chance(fillRatio);
    }
};

} // namespace Engine
