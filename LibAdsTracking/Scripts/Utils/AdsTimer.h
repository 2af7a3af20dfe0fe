#pragma once
#include <functional>
#include <memory>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Engine/Scene/Routine.h"

namespace LibAds {

// A delayed or repeating call, run as a routine of a host component, in game or real time.
class AdsTimer : public std::enable_shared_from_this<AdsTimer> {
public:
    using Callback = std::function<void()>;

    // None (and nothing started) without a host, without a callback, or when the host cannot
    // run routines (inactive). A delay of 0 or less waits one frame. `ignoreTimeScale` true
    // counts real time, false game time (held while the time scale is 0).
    static std::shared_ptr<AdsTimer> DelayedCall(Engine::Behaviour* host, float delay, Callback callback,
                                                 bool loop = false, bool ignoreTimeScale = true);

    void Kill();
    bool IsActive() const { return !killed_ && routine_.IsRunning(); }

private:
    AdsTimer() = default;
    static Engine::Routine ieRun(std::shared_ptr<AdsTimer> self, float delay, Callback callback, bool loop,
                                 bool realtime);

    Engine::ObjectRef<Engine::Behaviour> host_;
    Engine::Coroutine routine_;
    bool killed_ = false;
};

class AdsTimerExtension {
public:
    static void SafeKill(const std::shared_ptr<AdsTimer>& timer) {
        if (timer) timer->Kill();
    }
};

} // namespace LibAds
