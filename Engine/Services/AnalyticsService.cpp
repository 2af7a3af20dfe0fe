/*
 * Turns each event or user property into a record and, under one mutex, either appends it to a
 * file as a line of JSON or keeps it in a vector. The public calls check names and build the
 * record before they lock, then hand it to Record, which picks the destination by the memory flag.
 */
#include "Engine/Services/AnalyticsService.h"

#include <fstream>
#include <mutex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/IO/DataPath.h"

namespace Engine {
namespace {

struct State {
    std::mutex mutex;
    bool memory = false;
    std::vector<AnalyticsRecord> records;
    bool warnedWrite = false;
};

// Built on first use, so calls made during static initialization of other code still find a
// constructed mutex.
State& S() {
    static State s;
    return s;
}

nlohmann::ordered_json ToJson(const AnalyticsRecord& r) {
    nlohmann::ordered_json j;
    if (r.kind == AnalyticsRecord::Kind::Event) {
        j["event"] = r.name;
        // Starting from an explicit object makes an event without parameters print "params":{}
        // instead of null. Parameters that share a name collapse to the last value: level=1 then
        // level=2 gives {"level":2}.
        auto params = nlohmann::ordered_json::object();
        for (const auto& p : r.parameters) {
            std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        }
        j["params"] = std::move(params);
    } else {
        j["userProperty"] = r.name;
        j["value"] = r.value;
    }
    return j;
}

// Caller holds the lock.
void Record(State& s, AnalyticsRecord r) {
    if (s.memory) {
        s.records.push_back(std::move(r));
        return;
    }
    // Indent -1 keeps the record on one line, and line breaks inside texts are escaped. The
    // replace handler substitutes invalid UTF-8, where the default would throw.
    const std::string line = ToJson(r).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::ofstream out(DataPath::Combine(AnalyticsService::kFileName), std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushing pushes buffered bytes out before the stream is tested, so a failed write shows up
    // here. The warning appears once per process.
    out.flush();
    if (!out && !s.warnedWrite) {
        s.warnedWrite = true;
        Debug::LogWarning("AnalyticsService: cannot write " + DataPath::Combine(AnalyticsService::kFileName));
    }
}

} // namespace

void AnalyticsService::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (name.empty()) throw std::invalid_argument("analytics event name is empty");
    for (const auto& p : parameters) {
        if (p.name.empty()) throw std::invalid_argument("analytics parameter name is empty in event " + std::string(name));
    }
    AnalyticsRecord r{AnalyticsRecord::Kind::Event, std::string(name), parameters, {}};
    std::lock_guard lock(S().mutex);
    Record(S(), std::move(r));
}

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    if (name.empty()) throw std::invalid_argument("user property name is empty");
    AnalyticsRecord r{AnalyticsRecord::Kind::UserProperty, std::string(name), {}, std::string(value)};
    std::lock_guard lock(S().mutex);
    Record(S(), std::move(r));
}

void AnalyticsService::UseMemorySinkForTesting(bool on) {
    std::lock_guard lock(S().mutex);
    S().memory = on;
    S().records.clear();
}

std::vector<AnalyticsRecord> AnalyticsService::RecordedForTesting() {
    std::lock_guard lock(S().mutex);
    return S().records;
}

} // namespace Engine
