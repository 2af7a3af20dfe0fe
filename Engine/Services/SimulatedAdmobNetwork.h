#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Services/SimulatedAdTypes.h"
#include "Engine/Services/SimulatedAdmobAd.h"
#include "Engine/Services/SimulatedAdmobBannerView.h"
#include "Engine/Services/SimulatedNetworkSettings.h"
#include "Engine/Services/SimulatedSchedule.h"

namespace Engine {

// A desktop stand-in for the "Admob" network: start-up, full-screen loads and shows, banner
// views and paid events, answering on the engine's clocks as its settings say. Like the real
// network it raises every callback on a worker thread of its own; its main-thread executor
// runs posted actions on the main thread during a later frame. Calls come from the main thread.
class SimulatedAdmobNetwork {
public:
    using InitCallback = std::function<void(const std::vector<SimulatedAdapterStatus>&)>;
    using LoadCallback = std::function<void(std::shared_ptr<SimulatedAdmobAd>, std::optional<SimulatedAdError>)>;
    static constexpr int FullWidth = -1;

    struct LoadRecord {
        std::string format;  // "Interstitial", "Rewarded", "App open", "Banner"
        std::string adUnitId;
        double time = 0;     // real time of the request
    };

    static SimulatedAdmobNetwork& Instance();

    void SetiOSAppPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
    // The callback comes once, on the worker thread, after the start delay (never when the
    // settings say the start never completes).
    void Initialize(InitCallback onComplete);
    void RunOnMainThread(std::function<void()> action);
    // Exactly one callback per load, on the worker thread: an error, an ad, or (a null-ad unit) neither.
    void Load(SimulatedAdFormat format, const std::string& adUnitId, LoadCallback callback);
    // The anchored adaptive size for the current orientation: the width in dp (FullWidth: the
    // screen's), 50 dp high.
    static glm::ivec2 AnchoredAdaptiveBannerSize(int widthDp);
    std::shared_ptr<SimulatedAdmobBannerView> CreateBannerView(const std::string& adUnitId, glm::ivec2 sizeDp);

    // Once per frame on the main thread (hooked into the runtime's service poll).
    void Poll();

    SimulatedNetworkSettings& settings() { return settings_; }
    const std::vector<LoadRecord>& loads() const { return loads_; }
    int initializeCalls() const { return initializeCalls_; }
    bool pauseOnBackground() const { return pauseOnBackground_; }
    // The thread that raised the last callback.
    std::thread::id lastCallbackThread() const;
    const std::vector<SimulatedAdapterStatus>& adapterStatuses() const { return statuses_; }
    void SetAdapterStatuses(std::vector<SimulatedAdapterStatus> statuses) { statuses_ = std::move(statuses); }
    // A fresh network on these settings (tests; the game starts from the resource's).
    void ResetForTesting(const SimulatedNetworkSettings& settings);
    void ResetForTesting() { ResetForTesting(SimulatedNetworkSettings::Load("admob")); }

    // --- Used by the network's ads and views ---
    // Queues a callback for the worker thread (raised at the next poll).
    void Raise(std::function<void()> callback);
    SimulatedSchedule& schedule() { return schedule_; }
    RandomSource& random() { return random_; }
    void RecordLoad(const std::string& format, const std::string& adUnitId);

private:
    SimulatedAdmobNetwork();
    void RaiseOnWorker();
    void DrainExecutor();

    SimulatedNetworkSettings settings_;
    SimulatedSchedule schedule_;
    RandomSource random_;
    std::vector<std::function<void()>> outgoing_;
    std::mutex executorMutex_;
    std::vector<std::function<void()>> executor_;
    std::vector<std::weak_ptr<SimulatedAdmobBannerView>> views_;
    std::vector<LoadRecord> loads_;
    std::vector<SimulatedAdapterStatus> statuses_;
    mutable std::mutex threadMutex_;
    std::thread::id lastCallbackThread_;
    int initializeCalls_ = 0;
    bool pauseOnBackground_ = false;
};

} // namespace Engine
