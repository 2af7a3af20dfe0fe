/*
 * Keeps delayed callbacks in an unsorted list and, when polled, repeatedly picks the earliest due
 * one, with the sequence number breaking ties.
 */
#include "Engine/Services/SimulatedSchedule.h"

#include <algorithm>

#include "Engine/Core/Time.h"

namespace Engine {

void SimulatedSchedule::After(double seconds, std::function<void()> step) {
    if (!step) return;
    steps_.push_back({Time::realtimeSinceStartup() + std::max(seconds, 0.0), nextSeq_++, std::move(step)});
}

void SimulatedSchedule::RunDue(double now) {
    for (;;) {
        auto due = steps_.end();
        for (auto it = steps_.begin(); it != steps_.end(); ++it) {
            if (it->at > now) continue;
            if (due == steps_.end() || it->at < due->at || (it->at == due->at && it->seq < due->seq)) due = it;
        }
        if (due == steps_.end()) return;
        // Moved out and erased before the call, because the step may itself call After or Clear,
        // which invalidates iterators into steps_.
        auto run = std::move(due->run);
        steps_.erase(due);
        run();
    }
}

void SimulatedSchedule::Clear() { steps_.clear(); }

} // namespace Engine
