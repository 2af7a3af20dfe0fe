/*
 * Keeps one process-wide list of timers, each with a real-time deadline. After adds an entry,
 * Cancel erases it by id, and Poll fires the due ones in deadline order, logging an action that
 * throws.
 */
#include "Engine/Runtime/RealTimeTimer.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"

namespace Engine {
namespace {

struct Timer {
    RealTimeTimer::Id id;
    double due;
    std::function<void()> action;
};

struct Timers {
    std::vector<Timer> pending;
    RealTimeTimer::Id nextId = 1;
};

Timers& T() {
    static Timers t;
    return t;
}

} // namespace

RealTimeTimer::Id RealTimeTimer::After(double seconds, std::function<void()> action) {
    Timers& t = T();
    const Id id = t.nextId++;
    t.pending.push_back({id, Time::realtimeSinceStartup() + std::max(0.0, seconds), std::move(action)});
    return id;
}

void RealTimeTimer::Cancel(Id id) {
    auto& p = T().pending;
    std::erase_if(p, [id](const Timer& x) { return x.id == id; });
}

int RealTimeTimer::pendingCount() { return static_cast<int>(T().pending.size()); }

void RealTimeTimer::Poll() {
    Timers& t = T();
    if (t.pending.empty()) return;
    const double now = Time::realtimeSinceStartup();
    // Timers added by an action wait for a later poll.
    const Id lastId = t.nextId - 1;
    // The list is searched afresh for each firing because an action may add, cancel or clear
    // timers. With ids 1 and 2 both due at 5.0, id 1 goes first.
    for (;;) {
        // Find the earliest due timer that existed when the poll began.
        Timer* next = nullptr;
        for (auto& x : t.pending) {
            if (x.id <= lastId && x.due <= now && (!next || x.due < next->due || (x.due == next->due && x.id < next->id))) {
                next = &x;
            }
        }
        if (!next) return;
        // Taken out before it runs, so the action can change the list freely and a timer that
        // throws does not fire again.
        Timer fired = std::move(*next);
        t.pending.erase(t.pending.begin() + (next - t.pending.data()));
        if (!fired.action) continue;
        try {
            fired.action();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Timed action failed: ") + e.what());
        } catch (...) {
            Debug::LogError("Timed action failed");
        }
    }
}

void RealTimeTimer::Clear() { T().pending.clear(); }

} // namespace Engine
