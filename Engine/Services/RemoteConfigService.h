#pragma once
#include "Engine/Services/RemoteConfigTask.h"
#include "Engine/Services/RemoteConfigValue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// How a scripted request ends.
enum class RemoteConfigOutcome { Succeed, Fail, Cancel, NeverComplete };

struct RemoteConfigSettings {
    // JSON object of the "server" values, read when a fetch completes. Relative paths are in the
    // persistent data folder; an empty path or a missing file means nothing can be fetched and
    // the fetch fails.
    std::string serverValuesPath = "remote-config-server.json";
    // Where activated values are kept across runs; relative paths are in the data folder.
    std::string storePath = "remote-config.json";
    // Seconds of the service's clock from a request to its completion (at the first Poll after).
    double fetchDelaySeconds = 0.0;
    RemoteConfigOutcome fetchOutcome = RemoteConfigOutcome::Succeed;
    double activateDelaySeconds = 0.0;
    RemoteConfigOutcome activateOutcome = RemoteConfigOutcome::Succeed;
};

// A remote-configuration service of our own. Three layers of values per key:
//   - defaults registered by the callers (source Default),
//   - fetched values, held back until an activation,
//   - activated values (source Remote), kept in a file so that the next run starts with them.
// A key in neither the defaults nor the activated values reads as an empty Static value.
// Requests complete asynchronously: Poll(), called once per frame, completes those whose delay
// has passed on the service's clock.
class RemoteConfigService {
public:
    using Clock = std::function<double()>;
    using DefaultValue = std::variant<bool, long long, double, std::string>;

    // The service that the game and the ads library share.
    static RemoteConfigService& Instance();

    // An empty clock uses the runtime's real time since start-up.
    explicit RemoteConfigService(RemoteConfigSettings settings = {}, Clock clock = {});

    void SetSettings(RemoteConfigSettings settings);
    RemoteConfigSettings settings() const;
    void SetClock(Clock clock);
    // Forgets every value and request, as a new process would, then takes the new settings;
    // activated values are read again from their file on next use.
    void ResetForTesting(RemoteConfigSettings settings = {}, Clock clock = {});

    // Adds the defaults (replacing those of the same keys; the game and the ads library each
    // register their own). They apply at once; the task completes at the next Poll.
    RemoteConfigTask SetDefaults(const std::map<std::string, DefaultValue>& defaults);
    // Asks the "server" for values. A fetch younger than maxAgeSeconds is reused.
    RemoteConfigTask FetchAsync(double maxAgeSeconds = 0.0);
    // Makes the last fetched values the active ones; Result() tells whether anything new was
    // activated.
    RemoteConfigTask ActivateAsync();

    RemoteConfigValue GetValue(std::string_view key) const;
    // Every key with a default or an active value, sorted.
    std::vector<std::string> Keys() const;

    // Completes the requests that are due.
    void Poll();

    // Clock time of the last successful fetch; negative before the first.
    double lastFetchTime() const;
    std::string ResolvedServerValuesPath() const;
    std::string ResolvedStorePath() const;

private:
    enum class RequestKind { Defaults, Fetch, Activate };
    struct Request {
        RequestKind kind;
        RemoteConfigTask task;
        double due;
        RemoteConfigOutcome outcome;
        std::uint64_t order;
        bool cached = false;
    };
    using ValueMap = std::map<std::string, std::string, std::less<>>;

    double Now() const;
    std::string Resolve(const std::string& path) const;
    void EnsureStoreLoaded() const;
    void Complete(Request& request);
    void CompleteFetch(Request& request);
    void CompleteActivate(Request& request);
    bool ReadServerValues(ValueMap& out, std::string& error) const;
    void PersistActive();

    mutable std::recursive_mutex mutex_;
    RemoteConfigSettings settings_;
    Clock clock_;
    ValueMap defaults_;
    ValueMap fetched_;
    bool hasFetched_ = false;
    bool fetchedActivated_ = false;
    double lastFetchTime_ = -1.0;
    mutable ValueMap active_;
    mutable bool storeLoaded_ = false;
    mutable std::string loadedStorePath_;
    mutable std::uint64_t loadedGeneration_ = 0;
    std::vector<Request> pending_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace Engine
