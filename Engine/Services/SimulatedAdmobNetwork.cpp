/*
 * Simulates the network on a per-frame poll. Requests put timers on the schedule; due timers queue
 * callbacks in outgoing_, which a short-lived worker thread runs while the main thread waits.
 * Actions that callbacks post with RunOnMainThread are then drained on the main thread, and banner
 * impressions are counted last. Random fills come from one seeded source, so the order of requests
 * affects the results.
 */
#include "Engine/Services/SimulatedAdmobNetwork.h"

#include <exception>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Runtime/Runtime.h"

namespace Engine {
namespace {
std::vector<SimulatedAdapterStatus> DefaultStatuses() {
    return {{"SimulatedNetwork", "Ready", "Simulated network"}, {"SimulatedMediation", "Ready", "Simulated adapter"}};
}
} // namespace

SimulatedAdmobNetwork& SimulatedAdmobNetwork::Instance() {
    static SimulatedAdmobNetwork* network = [] {
        auto* n = new SimulatedAdmobNetwork();
        // The instance is never deleted, so the pointer held by the poll hook stays valid. The
        // static initialiser runs once, so Poll is hooked once.
        Runtime::Get().onServicePoll.Add([n] { n->Poll(); });
        return n;
    }();
    return *network;
}

SimulatedAdmobNetwork::SimulatedAdmobNetwork() : statuses_(DefaultStatuses()) {
    settings_ = SimulatedNetworkSettings::Load("admob");
    random_.Seed(settings_.seed);
}

void SimulatedAdmobNetwork::ResetForTesting(const SimulatedNetworkSettings& settings) {
    settings_ = settings;
    random_.Seed(settings_.seed);
    // Pending timers, callbacks and actions are dropped without running, so loads under way get no
    // answer.
    schedule_.Clear();
    outgoing_.clear();
    {
        std::lock_guard lock(executorMutex_);
        executor_.clear();
    }
    for (auto& weak : views_) {
        if (auto v = weak.lock()) v->Destroy();
    }
    views_.clear();
    loads_.clear();
    statuses_ = DefaultStatuses();
    initializeCalls_ = 0;
    pauseOnBackground_ = false;
}

void SimulatedAdmobNetwork::Initialize(InitCallback onComplete) {
    ++initializeCalls_;
    // The call is counted even when no callback will follow.
    if (settings_.initNeverCompletes || !onComplete) return;
    schedule_.After(settings_.initDelaySeconds, [this, onComplete] {
        // The statuses are copied when the delay ends, so a change made by SetAdapterStatuses
        // during the delay is still reported.
        const auto statuses = statuses_;
        Raise([onComplete, statuses] { onComplete(statuses); });
    });
}

void SimulatedAdmobNetwork::RunOnMainThread(std::function<void()> action) {
    if (!action) return;
    std::lock_guard lock(executorMutex_);
    executor_.push_back(std::move(action));
}

void SimulatedAdmobNetwork::RecordLoad(const std::string& format, const std::string& adUnitId) {
    loads_.push_back({format, adUnitId, Time::realtimeSinceStartup()});
}

void SimulatedAdmobNetwork::Load(SimulatedAdFormat format, const std::string& adUnitId, LoadCallback callback) {
    RecordLoad(SimulatedAdFormatLabel(format), adUnitId);
    // A load without a callback is recorded but draws no random number.
    if (!callback) return;
    schedule_.After(settings_.Unit(adUnitId).loadLatencySeconds, [this, format, adUnitId, callback] {
        // The unit is looked up again when the answer is due, so settings changed during the
        // latency apply to the fill and the error.
        const SimulatedAdUnit& unit = settings_.Unit(adUnitId);
        if (!unit.RollFill(random_)) {
            const SimulatedAdError error{unit.errorCode, unit.errorMessage};
            Raise([callback, error] { callback(nullptr, error); });
        } else if (unit.nullAd) {
            Raise([callback] { callback(nullptr, std::nullopt); });
        } else {
            auto ad = std::make_shared<SimulatedAdmobAd>(format, adUnitId, unit);
            Raise([callback, ad] { callback(ad, std::nullopt); });
        }
    });
}

glm::ivec2 SimulatedAdmobNetwork::AnchoredAdaptiveBannerSize(int widthDp) {
    // Converts pixels to dp at 160 dp per inch and drops the fraction: 1080 pixels at 320 dpi give
    // 540 dp.
    if (widthDp == FullWidth) widthDp = static_cast<int>(static_cast<float>(Screen::width()) * 160.0f / Screen::dpi());
    return {widthDp, 50};
}

std::shared_ptr<SimulatedAdmobBannerView> SimulatedAdmobNetwork::CreateBannerView(const std::string& adUnitId,
                                                                                  glm::ivec2 sizeDp) {
    auto view = std::make_shared<SimulatedAdmobBannerView>(adUnitId, sizeDp);
    // The list holds weak pointers, so the caller owns the view and Poll drops the entry once it
    // is gone.
    views_.push_back(view);
    return view;
}

void SimulatedAdmobNetwork::Raise(std::function<void()> callback) {
    if (callback) outgoing_.push_back(std::move(callback));
}

void SimulatedAdmobNetwork::RaiseOnWorker() {
    if (outgoing_.empty()) return;
    std::vector<std::function<void()>> batch;
    // The swap lets a callback call Raise without changing the vector being walked; the new entry
    // waits for the next RaiseOnWorker.
    batch.swap(outgoing_);
    // The main thread waits for the worker, so answers keep their order and timing on the
    // virtual clock while the callbacks themselves run off the main thread.
    std::thread worker([this, &batch] {
        {
            std::lock_guard lock(threadMutex_);
            lastCallbackThread_ = std::this_thread::get_id();
        }
        for (auto& callback : batch) {
            // An exception that left the thread function would end the program, so each callback
            // is caught separately and the rest still run.
            try {
                callback();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("[SimulatedAdmob] callback threw: ") + e.what());
            } catch (...) {
                Debug::LogError("[SimulatedAdmob] callback threw");
            }
        }
    });
    // The join also keeps batch alive for the worker and stops the main thread from touching
    // outgoing_, which has no lock, at the same time.
    worker.join();
}

void SimulatedAdmobNetwork::DrainExecutor() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(executorMutex_);
        // The actions run after the lock is released, so one of them may call RunOnMainThread
        // without deadlocking. What it posts runs in the next poll.
        batch.swap(executor_);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("[SimulatedAdmob] main-thread action threw: ") + e.what());
        } catch (...) {
            Debug::LogError("[SimulatedAdmob] main-thread action threw");
        }
    }
}

void SimulatedAdmobNetwork::Poll() {
    // Timers run first so that their callbacks go out in this poll, and actions posted by those
    // callbacks are drained in it too.
    schedule_.RunDue(Time::realtimeSinceStartup());
    RaiseOnWorker();
    DrainExecutor();
    // Impressions count once a visible view has kept its ad through the frame's main-thread work.
    for (size_t i = 0; i < views_.size();) {
        if (auto v = views_[i].lock()) {
            v->CheckImpression();
            ++i;
        } else {
            // Erasing moves the next entry into place i, so the index does not advance here.
            views_.erase(views_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Delivers the paid events just queued in the same poll. Actions posted by these callbacks
    // wait for the next one.
    RaiseOnWorker();
}

std::thread::id SimulatedAdmobNetwork::lastCallbackThread() const {
    std::lock_guard lock(threadMutex_);
    return lastCallbackThread_;
}

} // namespace Engine
