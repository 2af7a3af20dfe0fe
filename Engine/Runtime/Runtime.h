#pragma once
#include <memory>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Runtime/CoroutineScheduler.h"
#include "Engine/Runtime/DispatchList.h"
#include "Engine/Scene/Object.h"

namespace Engine {

class Behaviour;
class GameObject;

// The frame loop. One frame, always in this order:
//  1. onInputRead;
//  2. fixed steps for the accumulated game time (none while the time scale is 0): FixedUpdate,
//     onPhysicsStep, onContactDispatch;
//  3. Update (first-run steps before it);
//  4. onServicePoll, asynchronous loads, routines, real-time timers;
//  5. LateUpdate, then onRigSolve (animation rigs pose their bones from the settled pose);
//  6. onDraw;
//  7. end-of-frame waits, deferred destruction, a pending scene load, onFrameEnd.
class Runtime {
public:
    static Runtime& Get();
    // The scene tree is the main thread's alone (the thread that started the program).
    static bool OnMainThread();

    // One frame with the given real delta (seconds). On the virtual clock it also moves the
    // real clock by that much.
    void Step(double realDelta);
    // One frame measured on the real clock (windowed runs).
    void StepRealtime();
    bool inFrame() const { return inFrame_; }

    // Destroys every object, routine and timer and resets the clocks (tests, shut-down).
    // Hooks stay; their owners remove them.
    void Reset();

    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    Event<> onInputRead;
    Event<> onPhysicsStep;
    Event<> onContactDispatch;
    Event<> onServicePoll;
    Event<> onRigSolve;
    Event<> onDraw;
    Event<> onFrameEnd;

    CoroutineScheduler& scheduler() { return scheduler_; }

    // --- Used by the scene layer ---
    void OnEnabled(Behaviour* b);
    void OnDisabled(Behaviour* b);
    void OnDeleted(Behaviour* b);
    void QueueDestroy(Object* obj, double delaySeconds);
    // Runs deferred destruction now (also called at the end of every frame).
    void FlushDestroyed();
    int updateCount() const { return update_.liveCount(); }

    // While a callback or a routine runs, objects destroyed at once are only taken out of the
    // world (their handles report them gone); their memory goes at the end of the frame, so the
    // code still running on them stays sound.
    struct CallbackScope {
        CallbackScope() { ++callbackDepth_; }
        ~CallbackScope() { --callbackDepth_; }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
    };
    bool mustDeferFree() const { return inFrame_ || callbackDepth_ > 0; }
    void Retire(std::unique_ptr<Object> obj) { graveyard_.push_back(std::move(obj)); }

private:
    Runtime();
    void RunStarts();
    void FreeRetired();
    // Moves the due entries of the queue into the batch; false when none is due.
    bool TakeDueBatch();
    void ReportUnfinishedFlush();
    [[gnu::noinline]] static void LogStepFailure(Behaviour* b, uint8_t step);
    template <class F>
    void Dispatch(DispatchList& list, uint8_t step, F call);

    DispatchList update_{0};
    DispatchList lateUpdate_{1};
    DispatchList fixedUpdate_{2};
    DispatchList pendingStart_{3};
    CoroutineScheduler scheduler_;
    struct PendingDestroy {
        Object* obj;
        std::shared_ptr<detail::LifeToken> life;
        double at;  // game time; 0 for the end of this frame
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> destroyBatch_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    static constexpr int kFlushRounds = 64;
    bool flushing_ = false;
    bool flushLimitReported_ = false;
    static inline int callbackDepth_ = 0;
    bool inFrame_ = false;
    bool quit_ = false;
    double lastRealtime_ = -1;
};

} // namespace Engine
