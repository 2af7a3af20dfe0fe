#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Engine {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

// Where a test device pretends to be while debug settings apply.
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

const char* ConsentStatusName(ConsentStatus status);
const char* DebugGeographyName(DebugGeography geography);
// "EEA", "NotEEA" or "Disabled" (letter case ignored); nothing for any other text.
std::optional<DebugGeography> DebugGeographyFromName(const std::string& name);

// Debug settings act only on the devices listed by their hashed identifiers.
struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debugSettings;
};

struct ConsentError {
    int code = 0;
    std::string message;
    std::string ToString() const { return "ConsentError(" + std::to_string(code) + "): " + message; }
};

} // namespace Engine
