#include "Engine/Runtime/Runtime.h"

#include <chrono>
#include <exception>
#include <string>
#include <thread>
#include <typeinfo>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Runtime/RealTimeTimer.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LifeCycle.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Services/PlatformServices.h"

namespace Engine {
namespace {

// Set while statics are made, before main runs and before any worker exists.
const std::thread::id g_mainThread = std::this_thread::get_id();

void RaiseHook(Event<>& hook, const char* name) {
    if (!hook.HasHandlers()) return;
    try {
        hook.Invoke();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(name) + " failed: " + e.what());
    } catch (...) {
        Debug::LogError(std::string(name) + " failed");
    }
}

} // namespace

// Out of line so that the dispatch loops stay small; called inside the catch handler.
void Runtime::LogStepFailure(Behaviour* b, uint8_t step) {
    const char* name = step == Behaviour::kUpdate ? "Update" : step == Behaviour::kLateUpdate ? "LateUpdate" : "FixedUpdate";
    std::string what;
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "unknown failure";
    }
    Debug::LogError(std::string(name) + " of " + LifeCycle::TypeName(typeid(*b)) + " on '" + b->name() + "' failed: " + what);
}

Runtime& Runtime::Get() {
    // Never destroyed: objects freed by other statics at exit still reach it.
    static Runtime* runtime = new Runtime();
    return *runtime;
}

Runtime::Runtime() = default;

bool Runtime::OnMainThread() { return std::this_thread::get_id() == g_mainThread; }

void Runtime::OnEnabled(Behaviour* b) {
    if (b->steps_ & Behaviour::kUpdate) update_.Add(b);
    if (b->steps_ & Behaviour::kLateUpdate) lateUpdate_.Add(b);
    if (b->steps_ & Behaviour::kFixedUpdate) fixedUpdate_.Add(b);
    if (!b->started_) pendingStart_.Add(b);
}

void Runtime::OnDisabled(Behaviour* b) {
    update_.Remove(b);
    lateUpdate_.Remove(b);
    fixedUpdate_.Remove(b);
    pendingStart_.Remove(b);
}

void Runtime::OnDeleted(Behaviour* b) { OnDisabled(b); }

template <class F>
void Runtime::Dispatch(DispatchList& list, uint8_t step, F call) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b) continue;
        try {
            call(b);
        } catch (...) {
            LogStepFailure(b, step);
        }
        // The base step clears its bit: the behaviour does not override it.
        if (list[i] == b && !(b->steps_ & step)) list.Remove(b);
    }
    list.Compact();
}

void Runtime::RunStarts() {
    if (pendingStart_.liveCount() == 0) {
        pendingStart_.Compact();
        return;
    }
    // Starts that enable more behaviours start those too, before any per-frame step.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        pendingStart_.Remove(b);
        if (b->started_ || !b->enabledState_) continue;
        b->started_ = true;
        LifeCycle::Invoke(b, &Behaviour::Start, "Start");
    }
    pendingStart_.Compact();
}

void Runtime::Step(double realDelta) {
    if (inFrame_) {
        Debug::LogError("Runtime::Step: a frame cannot start inside a frame");
        return;
    }
    if (realDelta < 0) realDelta = 0;
    if (Time::usesVirtualClock()) Time::AdvanceRealtime(realDelta);
    Time::BeginFrame(realDelta);
    inFrame_ = true;

    // 1. input
    RaiseHook(onInputRead, "Input read");

    // 2. fixed steps for the accumulated game time
    const double frameTime = Time::time();
    const double step = Time::fixedDeltaTime();
    while (Time::fixedTime() + step <= frameTime + 1e-9) {
        Time::BeginFixedStep();
        RunStarts();
        Dispatch(fixedUpdate_, Behaviour::kFixedUpdate, [](Behaviour* b) { b->FixedUpdate(); });
        RaiseHook(onPhysicsStep, "Physics step");
        RaiseHook(onContactDispatch, "Contact dispatch");
        Time::EndFixedStep();
    }

    // 3. per-frame steps
    RunStarts();
    Dispatch(update_, Behaviour::kUpdate, [](Behaviour* b) { b->Update(); });

    // 4. services, loads, routines, host-less timers
    PlatformServices::PollAll();
    RaiseHook(onServicePoll, "Service poll");
    Resources::PollAsync();
    scheduler_.ResumeFrame();
    RealTimeTimer::Poll();

    // 5. late phase
    RunStarts();
    Dispatch(lateUpdate_, Behaviour::kLateUpdate, [](Behaviour* b) { b->LateUpdate(); });
    RaiseHook(onRigSolve, "Rig solve");

    // 6. drawing
    RaiseHook(onDraw, "Draw");

    // 7. end of frame
    scheduler_.ResumeEndOfFrame();
    FlushDestroyed();
    SceneManager::ProcessPendingLoad();
    inFrame_ = false;
    RaiseHook(onFrameEnd, "Frame end");
}

void Runtime::StepRealtime() {
    const double now = Time::realtimeSinceStartup();
    double delta = lastRealtime_ < 0 ? 0.0 : now - lastRealtime_;
    lastRealtime_ = now;
    Step(delta);
}

void Runtime::QueueDestroy(Object* obj, double delaySeconds) {
    if (!obj) return;
    const double at = delaySeconds > 0 ? Time::time() + delaySeconds : 0;
    if (at == 0) obj->destroying_ = true;
    destroyQueue_.push_back({obj, obj->life_, at});
}

void Runtime::FlushDestroyed() {
    // A destruction step that flushes would walk the batch being walked.
    if (flushing_) return;
    flushing_ = true;
    // Destruction steps may destroy more; those go in the same flush, up to a bound that stops
    // steps which keep destroying (or making) objects from holding the frame forever.
    int round = 0;
    for (; round < kFlushRounds && !destroyQueue_.empty(); ++round) {
        if (!TakeDueBatch()) break;
        // The batch keeps its memory from flush to flush.
        for (size_t i = 0; i < destroyBatch_.size(); ++i) {
            const PendingDestroy& d = destroyBatch_[i];
            if (d.life->alive) Object::DestroyImmediate(d.obj);
        }
    }
    destroyBatch_.clear();
    if (round == kFlushRounds && TakeDueBatch()) {
        ReportUnfinishedFlush();
    } else {
        flushLimitReported_ = false;
    }
    flushing_ = false;
    FreeRetired();
}

bool Runtime::TakeDueBatch() {
    const double now = Time::time();
    destroyBatch_.clear();
    size_t w = 0;
    for (auto& d : destroyQueue_) {
        if (d.at <= now) {
            destroyBatch_.push_back(std::move(d));
        } else {
            destroyQueue_[w++] = std::move(d);
        }
    }
    destroyQueue_.resize(w);
    return !destroyBatch_.empty();
}

// The due objects left after the last round go back to the queue for the next frame's flush;
// one line names them, once per run of frames that keeps hitting the bound.
void Runtime::ReportUnfinishedFlush() {
    if (!flushLimitReported_) {
        std::string names;
        int listed = 0;
        for (const auto& d : destroyBatch_) {
            if (!d.life->alive) continue;
            if (listed < 8) {
                auto* go = dynamic_cast<GameObject*>(d.obj);
                auto* c = dynamic_cast<Component*>(d.obj);
                const std::string name = go ? go->name() : c && c->gameObject() ? c->gameObject()->name() : "?";
                names += (listed ? ", '" : "'") + name + "'";
            }
            ++listed;
        }
        Debug::LogError("Destroy: " + std::to_string(listed) + " object(s) still due after " +
                        std::to_string(kFlushRounds) +
                        " rounds of destruction steps that destroy more (" + names +
                        "); they go at the end of the next frame");
        flushLimitReported_ = true;
    }
    for (auto& d : destroyBatch_) {
        if (d.life->alive) destroyQueue_.push_back(std::move(d));
    }
    destroyBatch_.clear();
}

void Runtime::FreeRetired() {
    // Freeing may retire more (destructors of game objects); loop until none is left.
    while (!graveyard_.empty()) {
        auto dead = std::move(graveyard_);
        graveyard_.clear();
        dead.clear();
    }
}

void Runtime::Reset() {
    inFrame_ = false;
    // Routines go after the objects: destruction steps may still start or stop some.
    SceneManager::UnloadAll();
    destroyQueue_.clear();
    scheduler_.Clear();
    flushLimitReported_ = false;
    FreeRetired();
    callbackDepth_ = 0;
    RealTimeTimer::Clear();
    update_.Clear();
    lateUpdate_.Clear();
    fixedUpdate_.Clear();
    pendingStart_.Clear();
    Time::Reset();
    quit_ = false;
    lastRealtime_ = -1;
}

} // namespace Engine
