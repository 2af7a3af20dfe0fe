/*
 * Starts, resumes and ends coroutines, each held by a shared RoutineState. Start runs a routine to
 * its first wait; after that ResumeFrame polls the waits, while end-of-frame waits go through a
 * queue that ResumeEndOfFrame empties. AfterResume then finishes, destroys or queues the routine
 * by how it left off. Destroy frees the coroutine frame at once but leaves the state listed in
 * routines_ until no walk is running, so indexes and raw pointers in use stay valid.
 */
#include "Engine/Runtime/CoroutineScheduler.h"

#include <algorithm>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LifeCycle.h"

namespace Engine {

using detail::RoutineState;
using detail::WaitKind;

CoroutineScheduler::~CoroutineScheduler() { Clear(); }

// An empty routine yields a finished state that is not listed. Otherwise the state is linked to
// its promise before the first resume, because the routine's waits write through promise().state.
// The returned state may already have ended.
std::shared_ptr<RoutineState> CoroutineScheduler::Start(Behaviour* host, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    if (!state->handle) {
        state->finished = true;
        return state;
    }
    state->handle.promise().state = state.get();
    state->host = host;
    routines_.push_back(state);
    if (host) host->routines_.push_back(state.get());
    Resume(state.get());
    return state;
}

// Runs the child under the parent's host. False means it ended during its first run, so the parent
// has nothing to wait for. The links are made only after that run, so Finish finds no waiter for
// such a child and does not resume a parent still inside its co_await.
bool CoroutineScheduler::StartNested(RoutineState* parent, detail::RoutineHandle child) {
    auto state = Start(parent->host, Routine(child));
    if (state->ended()) return false;
    parent->wait = WaitKind::Routine;
    parent->awaited = state;
    parent->nested = state;
    state->waiter = parent;
    return true;
}

bool detail::StartNested(RoutineHandle parent, RoutineHandle child) {
    RoutineState* p = parent.promise().state;
    return Runtime::Get().scheduler().StartNested(p, child);
}

bool CoroutineScheduler::Ready(const RoutineState& s) const {
    switch (s.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::GameSeconds: return Time::time() >= s.until;
        case WaitKind::RealSeconds: return Time::realtimeSinceStartup() >= s.until;
        case WaitKind::Condition: return static_cast<bool>(s.condition()) == s.conditionWanted;
        // Also releases a parent whose child was stopped: Stop, unlike Finish, does not resume the
        // waiter, so the poll has to notice.
        case WaitKind::Routine: return !s.awaited || s.awaited->ended();
        case WaitKind::Operation: return !s.operation || s.operation->isDone();
        case WaitKind::EndOfFrame:
        case WaitKind::None: return false;
    }
    return false;
}

void CoroutineScheduler::Resume(RoutineState* s) {
    // Only the parts of the last wait that hold something are cleared (this path runs per frame).
    switch (s->wait) {
        case WaitKind::Condition: s->condition = nullptr; break;
        case WaitKind::Routine: s->awaited.reset(); break;
        case WaitKind::Operation: s->operation.reset(); break;
        default: break;
    }
    // Reset before the routine runs, since its next co_await stores the new wait in this same
    // field.
    s->wait = WaitKind::None;
    s->running = true;
    Runtime::CallbackScope scope;
    s->handle.resume();
    s->running = false;
    AfterResume(s);
}

// The done check comes first: a routine stopped while running that reaches its end without another
// wait still finishes and resumes its waiter, while one that suspends again is destroyed without
// doing so.
void CoroutineScheduler::AfterResume(RoutineState* s) {
    if (s->handle.done()) {
        Finish(s);
    } else if (s->stopped) {
        Destroy(s);
    } else if (s->wait == WaitKind::EndOfFrame) {
        QueueEndOfFrame(s);
    }
}

void CoroutineScheduler::QueueEndOfFrame(RoutineState* s) { endOfFrame_.push_back(s->shared_from_this()); }

void CoroutineScheduler::Finish(RoutineState* s) {
    if (auto error = s->handle.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Routine on '") + (s->host ? s->host->name() : std::string("?")) +
                            "' failed: " + e.what());
        } catch (...) {
            Debug::LogError(std::string("Routine on '") + (s->host ? s->host->name() : std::string("?")) + "' failed");
        }
    }
    s->finished = true;
    RoutineState* waiter = s->waiter;
    Destroy(s);
    // A routine waiting on this one goes on at once, in the same phase.
    if (waiter && !waiter->ended() && waiter->wait == WaitKind::Routine && waiter->awaited.get() == s) {
        Resume(waiter);
    }
}

void CoroutineScheduler::Destroy(RoutineState* s) {
    if (s->host) {
        auto& v = s->host->routines_;
        v.erase(std::remove(v.begin(), v.end(), s), v.end());
        // An ended state may outlive its host until it is compacted away.
        s->host = nullptr;
    }
    // The routine this one waited for must not resume it any more.
    if (s->awaited && s->awaited->waiter == s) s->awaited->waiter = nullptr;
    if (s->nested && s->nested->waiter == s) s->nested->waiter = nullptr;
    s->nested.reset();
    s->awaited.reset();
    s->condition = nullptr;
    s->operation.reset();
    if (s->handle) {
        auto h = s->handle;
        // Emptied before destroy(), so code reached from those destructors finds no handle to
        // destroy twice.
        s->handle = {};
        h.destroy();  // may run destructors of the routine's locals
    }
    ended_ = true;
}

// The nested child is stopped first. If that child is the one running, it goes on to its next
// wait, but destroying the parent cuts the waiter link, so the child cannot resume it.
void CoroutineScheduler::Stop(RoutineState* s) {
    if (!s || s->ended()) return;
    s->stopped = true;
    if (auto nested = s->nested) Stop(nested.get());
    // A running routine ends at its next wait (see Resume).
    if (!s->running) Destroy(s);
}

void CoroutineScheduler::StopAll(Behaviour* host) {
    if (!host || host->routines_.empty()) return;
    // A copy, because Stop can run destructors of routine locals, and these may start or stop
    // routines on the same host.
    auto list = host->routines_;
    for (RoutineState* s : list) {
        s->host = nullptr;  // the host may be going away
        Stop(s);
    }
    host->routines_.clear();
}

void CoroutineScheduler::ResumeFrame() {
    ++walking_;
    // Routines started during the pass are left for the next one, and walking by index survives
    // push_back moving the vector. A nested child is listed after its parent, so a parent at 0
    // that is resumed by its child finishing at 1 has already been passed and is not resumed
    // again.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i].get();
        if (s->wait == WaitKind::NextFrame) {  // the common wait, resumed inline
            if (s->ended() || s->running) continue;
            s->wait = WaitKind::None;
            s->running = true;
            {
                Runtime::CallbackScope scope;
                s->handle.resume();
            }
            s->running = false;
            if (s->stopped || s->wait == WaitKind::EndOfFrame || s->handle.done()) AfterResume(s);
            continue;
        }
        if (s->ended() || s->running) continue;
        bool ready = false;
        try {
            ready = Ready(*s);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Routine condition failed: ") + e.what());
            Stop(s);
            continue;
        }
        if (ready) Resume(s);
    }
    --walking_;
    Compact();
}

void CoroutineScheduler::ResumeEndOfFrame() {
    if (endOfFrame_.empty()) return;
    ++walking_;
    // After the swap, a routine that waits for the end of the frame again lands in the emptied
    // queue and runs in the next pass, not in this loop.
    endOfFrameRunning_.swap(endOfFrame_);
    for (auto& p : endOfFrameRunning_) {
        if (!p->ended() && p->wait == WaitKind::EndOfFrame) Resume(p.get());
    }
    endOfFrameRunning_.clear();
    --walking_;
    Compact();
}

void CoroutineScheduler::Compact() {
    if (walking_ > 0 || !ended_) return;
    ended_ = false;
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->ended(); });
}

void CoroutineScheduler::Clear() {
    ++walking_;
    auto all = routines_;
    for (auto& s : all) {
        if (s->host) {
            s->host->routines_.clear();
            s->host = nullptr;
        }
        s->running = false;
        Stop(s.get());
    }
    --walking_;
    routines_.clear();
    endOfFrame_.clear();
    ended_ = false;
}

// --- waits that read the clocks ---

void WaitForSeconds::await_suspend(detail::RoutineHandle h) const noexcept {
    h.promise().state->wait = WaitKind::GameSeconds;
    // A fixed deadline: at game time 12.0 a wait of 2.5 seconds gives 14.5, and the first routine
    // pass at or after that time resumes it.
    h.promise().state->until = Time::time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(detail::RoutineHandle h) const noexcept {
    h.promise().state->wait = WaitKind::RealSeconds;
    h.promise().state->until = Time::realtimeSinceStartup() + seconds;
}

void WaitForEndOfFrame::await_suspend(detail::RoutineHandle h) const noexcept {
    h.promise().state->wait = WaitKind::EndOfFrame;
}

} // namespace Engine
