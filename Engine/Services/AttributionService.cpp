/*
 * Writes each ad-revenue record as one JSON line appended to a file, or stores it in a vector
 * while the memory flag is on. One mutex guards the flag, the vector and the file write, so lines
 * from different threads do not interleave.
 */
#include "Engine/Services/AttributionService.h"

#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/IO/DataPath.h"

namespace Engine {
namespace {

struct State {
    std::mutex mutex;
    bool memory = false;
    std::vector<AdRevenueRecord> records;
    bool warnedWrite = false;
};

State& S() {
    static State s;
    return s;
}

} // namespace

void AttributionService::TrackAdRevenue(const AdRevenueRecord& record) {
    std::lock_guard lock(S().mutex);
    if (S().memory) {
        S().records.push_back(record);
        return;
    }
    nlohmann::ordered_json j;
    j["source"] = record.source;
    // A NaN or infinite revenue is written as null, since JSON has no such numbers.
    j["revenue"] = record.revenue;
    j["currency"] = record.currency;
    // An unset optional leaves its key out of the line, while a set but empty text is written as
    // "".
    if (record.network) j["network"] = *record.network;
    if (record.adUnit) j["adUnit"] = *record.adUnit;
    if (record.placement) j["placement"] = *record.placement;
    const std::string path = DataPath::Combine(kFileName);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out && !S().warnedWrite) {
        S().warnedWrite = true;
        Debug::LogWarning("AttributionService: cannot write " + path);
    }
}

void AttributionService::UseMemorySinkForTesting(bool on) {
    std::lock_guard lock(S().mutex);
    S().memory = on;
    S().records.clear();
}

std::vector<AdRevenueRecord> AttributionService::RecordedForTesting() {
    std::lock_guard lock(S().mutex);
    return S().records;
}

} // namespace Engine
