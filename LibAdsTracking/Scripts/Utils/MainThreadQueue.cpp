/*
 * Collects functions in one mutex-guarded list and runs them on whichever thread calls Poll. Poll
 * takes the whole list in one swap, and HookFramePoll ties it to the engine's service poll.
 */
#include "LibAdsTracking/Scripts/Utils/MainThreadQueue.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"

namespace LibAds {
namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
};
// Built on first use, so posting does not depend on the order of static initialization.
Queue& Q() {
    static Queue q;
    return q;
}
} // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    if (!action) return;
    try {
        std::lock_guard lock(Q().mutex);
        Q().actions.push_back(std::move(action));
    } catch (...) {
        // Nothing may escape into the network's thread.
        Engine::Debug::LogError("[MainThreadQueue] khong dua duoc viec ve main thread");
    }
}

void MainThreadQueue::Poll() {
    Queue& q = Q();
    std::vector<std::function<void()>> batch;
    {
        // The lock covers only the swap. An action may therefore call Post without deadlock, and
        // what it posts waits for the next Poll.
        std::lock_guard lock(q.mutex);
        if (q.actions.empty()) return;
        batch.swap(q.actions);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[MainThreadQueue] loi: ") + e.what());
        } catch (...) {
            Engine::Debug::LogError("[MainThreadQueue] loi");
        }
    }
}

std::size_t MainThreadQueue::PendingCount() {
    std::lock_guard lock(Q().mutex);
    return Q().actions.size();
}

void MainThreadQueue::HookFramePoll() {
    // Without this flag every repeated call would add another handler.
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Engine::Runtime::Get().onServicePoll.Add([] { Poll(); });
}

} // namespace LibAds
