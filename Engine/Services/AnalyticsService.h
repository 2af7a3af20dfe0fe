#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// One event parameter: a text or a number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, long long> value;
};

// What the service received: an event with its parameters, or a user property.
struct AnalyticsRecord {
    enum class Kind { Event, UserProperty };
    Kind kind = Kind::Event;
    std::string name;
    std::vector<AnalyticsParameter> parameters;  // events only
    std::string value;                           // user properties only
};

// The analytics service of this platform: named events with text and number parameters and
// user properties, appended as JSON lines to "analytics.jsonl" in the persistent data folder.
// Callable from any thread. Tests route records to memory instead.
class AnalyticsService {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    // Throws std::invalid_argument for an empty event or parameter name (callers guard).
    static void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {});
    static void SetUserProperty(std::string_view name, std::string_view value);

    // While on, records go to memory only (no file); turning it on or off clears them.
    static void UseMemorySinkForTesting(bool on);
    static std::vector<AnalyticsRecord> RecordedForTesting();
};

} // namespace Engine
