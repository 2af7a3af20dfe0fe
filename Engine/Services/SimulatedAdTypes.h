#pragma once
#include <cstdint>
#include <string>

namespace Engine {

// Values that the simulated ad networks hand to their callers.

enum class SimulatedAdFormat { Interstitial, Rewarded, AppOpen };

// A paid impression in micros of the currency unit.
struct SimulatedAdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
    int precision = 0;
};

// A failed load or show: the name of its code and a message.
struct SimulatedAdError {
    std::string code;
    std::string message;
};

// One mediation adapter's state when a network has started: "Ready" or "NotReady".
struct SimulatedAdapterStatus {
    std::string name;
    std::string state;
    std::string description;
};

struct SimulatedReward {
    std::string type;
    int amount = 0;
};

// What a network tells about one ad (revenue in dollars).
struct SimulatedAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;
};

inline const char* SimulatedAdFormatLabel(SimulatedAdFormat f) {
    switch (f) {
        case SimulatedAdFormat::Interstitial: return "Interstitial";
        case SimulatedAdFormat::Rewarded: return "Rewarded";
        case SimulatedAdFormat::AppOpen: return "App open";
    }
    return "Ad";
}

} // namespace Engine
