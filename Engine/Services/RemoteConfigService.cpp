/*
 * Serves configuration values as text and runs scripted requests against a local file that plays
 * the server. SetDefaults, FetchAsync and ActivateAsync only queue a request with a due time; Poll
 * later completes it. A fetch fills a holding map, an activation copies that map over the active
 * values and writes them to the store file, and GetValue looks at the active values before the
 * defaults. Public methods take the mutex, and the private helpers rely on their caller holding
 * it.
 */
#include "Engine/Services/RemoteConfigService.h"

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/IO/DataPath.h"
#include "Engine/IO/FileIO.h"
#include "Engine/IO/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {
using json = nlohmann::json;

const std::string kLogPrefix = "RemoteConfigService: ";

// A config value travels as text; numbers keep the server's spelling of them.
bool JsonToText(const json& v, std::string& out) {
    // Returning false leaves out untouched; ReadServerValues then skips the key, so a null on the
    // server reads as if the key were absent.
    switch (v.type()) {
    case json::value_t::string: out = v.get<std::string>(); return true;
    case json::value_t::boolean: out = v.get<bool>() ? "true" : "false"; return true;
    case json::value_t::null:
    case json::value_t::discarded: return false;
    default: out = v.dump(-1, ' ', false, json::error_handler_t::replace); return true;
    }
}

// Booleans get the same spelling as in JsonToText, so a value reads alike whether it comes from a
// default or from the server.
std::string DefaultToText(const RemoteConfigService::DefaultValue& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(long long n) const { return std::to_string(n); }
        // JSON has no number for NaN or infinity, and dump() would write null, so these become 0.
        // A finite 2.0 becomes "2.0".
        std::string operator()(double d) const { return std::isfinite(d) ? json(d).dump() : "0"; }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}
} // namespace

RemoteConfigService& RemoteConfigService::Instance() {
    static RemoteConfigService service;
    return service;
}

RemoteConfigService::RemoteConfigService(RemoteConfigSettings settings, Clock clock)
    : settings_(std::move(settings)), clock_(std::move(clock)) {}

double RemoteConfigService::Now() const { return clock_ ? clock_() : Time::realtimeSinceStartup(); }

// Requests already queued keep the due time and outcome they were made with, but the file paths
// are read from the settings when a request completes.
void RemoteConfigService::SetSettings(RemoteConfigSettings settings) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
}

RemoteConfigSettings RemoteConfigService::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void RemoteConfigService::SetClock(Clock clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

void RemoteConfigService::ResetForTesting(RemoteConfigSettings settings, Clock clock) {
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
    clock_ = std::move(clock);
    defaults_.clear();
    fetched_.clear();
    hasFetched_ = false;
    fetchedActivated_ = false;
    lastFetchTime_ = -1.0;
    active_.clear();
    storeLoaded_ = false;
    loadedStorePath_.clear();
    // Queued requests are dropped without completing their tasks.
    pending_.clear();
}

// An empty path comes back empty rather than as the data folder, which lets ReadServerValues
// recognise that nothing is configured.
std::string RemoteConfigService::Resolve(const std::string& path) const {
    if (path.empty() || path.front() == '/') return path;
    return DataPath::Combine(path);
}

std::string RemoteConfigService::ResolvedServerValuesPath() const {
    std::lock_guard lock(mutex_);
    return Resolve(settings_.serverValuesPath);
}

std::string RemoteConfigService::ResolvedStorePath() const {
    std::lock_guard lock(mutex_);
    return Resolve(settings_.storePath);
}

// Loads lazily from const readers, which is why the active values and the load markers are
// mutable. A relative path is tied to DataPath's generation, because the same text can resolve to
// another folder once that changes.
void RemoteConfigService::EnsureStoreLoaded() const {
    bool relative = !settings_.storePath.empty() && settings_.storePath.front() != '/';
    if (storeLoaded_ && (!relative || loadedGeneration_ == DataPath::Generation()) &&
        (relative || loadedStorePath_ == settings_.storePath)) {
        return;
    }
    // Marked as loaded before reading, so that a missing or corrupt file is not read, and its
    // error not logged, again on each call.
    storeLoaded_ = true;
    loadedGeneration_ = DataPath::Generation();
    loadedStorePath_ = settings_.storePath;
    active_.clear();
    if (settings_.storePath.empty()) return;
    std::string path = Resolve(settings_.storePath);
    if (!FileIO::Exists(path)) return;
    std::string text;
    if (FileStatus read = FileIO::ReadText(path, text); !read) {
        Debug::LogError(kLogPrefix + read.error + "; starting without activated values");
        return;
    }
    // With exceptions turned off, bad JSON yields a discarded value, which the checks below treat
    // like a wrong shape.
    json root = json::parse(text, nullptr, false);
    const json* values = nullptr;
    if (!root.is_discarded() && root.is_object()) {
        auto it = root.find("values");
        if (it != root.end() && it->is_object()) values = &*it;
    }
    if (values == nullptr) {
        Debug::LogError(kLogPrefix + path + " is corrupt; starting without activated values");
        return;
    }
    for (auto it = values->begin(); it != values->end(); ++it) {
        // PersistActive writes strings only, so an entry of another type is ignored instead of
        // converted.
        if (it.value().is_string()) active_.emplace(it.key(), it.value().get<std::string>());
    }
}

// Writes the {"values": {...}} shape that EnsureStoreLoaded expects. A failed write is only
// logged: the activation still counts and active_ keeps its values.
void RemoteConfigService::PersistActive() {
    if (settings_.storePath.empty()) return;
    json values = json::object();
    for (const auto& [key, text] : active_) values[key] = text;
    json root = {{"values", std::move(values)}};
    std::string path = Resolve(settings_.storePath);
    if (FileStatus written = FileIO::WriteText(path, root.dump(1, '\t', false, json::error_handler_t::replace) + "\n");
        !written) {
        Debug::LogError(kLogPrefix + written.error + "; the activated values hold for this run only");
    }
}

RemoteConfigTask RemoteConfigService::SetDefaults(const std::map<std::string, DefaultValue>& defaults) {
    std::lock_guard lock(mutex_);
    // Converted to text and stored right away, so GetValue sees the defaults before the task
    // completes.
    for (const auto& [key, value] : defaults) defaults_.insert_or_assign(key, DefaultToText(value));
    RemoteConfigTask task = RemoteConfigTask::Pending();
    pending_.push_back({RequestKind::Defaults, task, Now(), RemoteConfigOutcome::Succeed, nextOrder_++});
    return task;
}

RemoteConfigTask RemoteConfigService::FetchAsync(double maxAgeSeconds) {
    std::lock_guard lock(mutex_);
    RemoteConfigTask task = RemoteConfigTask::Pending();
    double now = Now();
    // Decided when the request is made, not when it completes. With a last fetch at 100 and a
    // maximum age of 60, a request at 150 reuses it (50 < 60), while one at 160 fetches again (60
    // is not below 60). An age of 0 forces a new fetch.
    bool cached = hasFetched_ && maxAgeSeconds > 0 && now - lastFetchTime_ < maxAgeSeconds;
    double delay = cached ? 0.0 : std::max(0.0, settings_.fetchDelaySeconds);
    // A reused fetch ignores the scripted delay and outcome, but its task still waits for a Poll.
    RemoteConfigOutcome outcome = cached ? RemoteConfigOutcome::Succeed : settings_.fetchOutcome;
    pending_.push_back({RequestKind::Fetch, task, now + delay, outcome, nextOrder_++, cached});
    return task;
}

RemoteConfigTask RemoteConfigService::ActivateAsync() {
    std::lock_guard lock(mutex_);
    RemoteConfigTask task = RemoteConfigTask::Pending();
    pending_.push_back({RequestKind::Activate, task, Now() + std::max(0.0, settings_.activateDelaySeconds),
                        settings_.activateOutcome, nextOrder_++});
    return task;
}

RemoteConfigValue RemoteConfigService::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    EnsureStoreLoaded();
    // The transparent comparator of ValueMap lets find() take the string_view without building a
    // string.
    if (auto it = active_.find(key); it != active_.end()) return {it->second, RemoteConfigSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, RemoteConfigSource::Default};
    return {};
}

std::vector<std::string> RemoteConfigService::Keys() const {
    std::lock_guard lock(mutex_);
    EnsureStoreLoaded();
    std::vector<std::string> keys;
    for (const auto& [key, _] : defaults_) keys.push_back(key);
    for (const auto& [key, _] : active_) {
        // Keys present in both maps were added by the first loop; skipping them here keeps the
        // list free of duplicates.
        if (!defaults_.contains(key)) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

double RemoteConfigService::lastFetchTime() const {
    std::lock_guard lock(mutex_);
    return lastFetchTime_;
}

void RemoteConfigService::Poll() {
    std::lock_guard lock(mutex_);
    if (pending_.empty()) return;
    // Read once, so that the whole pass judges requests against the same moment.
    double now = Now();
    while (true) {
        // The earliest due request first; requests due together complete in the order made.
        auto next = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            // Requests scripted as NeverComplete stay in the queue until ResetForTesting clears
            // it.
            if (it->outcome == RemoteConfigOutcome::NeverComplete || it->due > now) continue;
            // With requests (due 5, order 3), (due 5, order 1) and (due 4, order 7), the
            // completion order is 7, 1, 3.
            if (next == pending_.end() || it->due < next->due || (it->due == next->due && it->order < next->order)) {
                next = it;
            }
        }
        if (next == pending_.end()) return;
        // Moved out and erased before completing, and the scan then starts afresh, so no iterator
        // into pending_ is held while Complete runs.
        Request request = std::move(*next);
        pending_.erase(next);
        Complete(request);
    }
}

// The scripted outcome is settled first: a failed or cancelled request changes no values.
void RemoteConfigService::Complete(Request& request) {
    switch (request.outcome) {
    case RemoteConfigOutcome::Fail:
        request.task.Complete(RemoteConfigTask::Status::Faulted, false, "scripted failure");
        return;
    case RemoteConfigOutcome::Cancel:
        request.task.Complete(RemoteConfigTask::Status::Canceled, false, "scripted cancellation");
        return;
    case RemoteConfigOutcome::NeverComplete: return;
    case RemoteConfigOutcome::Succeed: break;
    }
    switch (request.kind) {
    case RequestKind::Defaults: request.task.Complete(RemoteConfigTask::Status::Succeeded, true); break;
    case RequestKind::Fetch: CompleteFetch(request); break;
    case RequestKind::Activate: CompleteActivate(request); break;
    }
}

// Fills out only after every check has passed; each false return sets error, which becomes the
// task's error text.
bool RemoteConfigService::ReadServerValues(ValueMap& out, std::string& error) const {
    std::string path = Resolve(settings_.serverValuesPath);
    if (path.empty()) {
        error = "no server values are configured";
        return false;
    }
    std::string text;
    if (FileStatus read = FileIO::ReadText(path, text); !read) {
        error = read.error;
        return false;
    }
    // Objects and arrays are kept as their text, which is written recursively.
    if (const size_t at = JsonRead::TooDeepAt(text); at != std::string::npos) {
        error = path + " nests deeper than " + std::to_string(JsonRead::kMaxDepth) + " levels at byte " +
                std::to_string(at);
        return false;
    }
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = path + " is not a JSON object of values";
        return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        std::string value;
        if (JsonToText(it.value(), value)) out.insert_or_assign(it.key(), std::move(value));
    }
    return true;
}

void RemoteConfigService::CompleteFetch(Request& request) {
    // Leaves the held values, their activated mark and the fetch time as they are, so reuse does
    // not extend a fetch's age.
    if (request.cached) {
        request.task.Complete(RemoteConfigTask::Status::Succeeded, true);
        return;
    }
    ValueMap values;
    std::string error;
    // A failed read keeps the previously fetched values and their time, so they can still be
    // activated or reused.
    if (!ReadServerValues(values, error)) {
        Debug::Log(kLogPrefix + "fetch failed: " + error);
        request.task.Complete(RemoteConfigTask::Status::Faulted, false, error);
        return;
    }
    fetched_ = std::move(values);
    hasFetched_ = true;
    // Each new fetch counts as something to activate, even when its values equal the active ones.
    fetchedActivated_ = false;
    lastFetchTime_ = Now();
    request.task.Complete(RemoteConfigTask::Status::Succeeded, true);
}

void RemoteConfigService::CompleteActivate(Request& request) {
    // Must come before active_ is assigned: a first load happening later would clear active_,
    // losing the new values if they could not be stored.
    EnsureStoreLoaded();
    // Having nothing new is not a failure: the task succeeds with a false result.
    if (!hasFetched_ || fetchedActivated_) {
        request.task.Complete(RemoteConfigTask::Status::Succeeded, false);
        return;
    }
    // Replaces the whole map instead of merging, so a key missing from the latest fetch falls back
    // to its default.
    active_ = fetched_;
    fetchedActivated_ = true;
    PersistActive();
    request.task.Complete(RemoteConfigTask::Status::Succeeded, true);
}

} // namespace Engine
