#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One ad-revenue record of the install-attribution service.
struct AdRevenueRecord {
    std::string source;  // e.g. "admob_sdk"
    double revenue = 0.0;
    std::string currency;
    std::optional<std::string> network;
    std::optional<std::string> adUnit;
    std::optional<std::string> placement;
};

// The install-attribution service of this platform: ad-revenue records appended as JSON lines
// to "attribution.jsonl" in the persistent data folder. Callable from any thread.
class AttributionService {
public:
    static constexpr std::string_view kFileName = "attribution.jsonl";

    static void TrackAdRevenue(const AdRevenueRecord& record);

    // While on, records go to memory only (no file); turning it on or off clears them.
    static void UseMemorySinkForTesting(bool on);
    static std::vector<AdRevenueRecord> RecordedForTesting();
};

} // namespace Engine
