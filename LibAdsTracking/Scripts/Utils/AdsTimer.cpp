/*
 * Runs a callback after a delay, once or in a loop, as a routine on a host component. DelayedCall
 * starts the routine and returns the timer, which the routine co-owns. The killed flag is checked
 * after each wait and again after each callback, so Kill takes effect during a wait and from
 * inside the callback itself.
 */
#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"

#include <exception>
#include <string>

#include "Engine/Core/Debug.h"

namespace LibAds {

std::shared_ptr<AdsTimer> AdsTimer::DelayedCall(Engine::Behaviour* host, float delay, Callback callback, bool loop,
                                                bool ignoreTimeScale) {
    if (!host || !callback || !Engine::ObjectRef<Engine::Behaviour>(host).IsAlive()) return nullptr;
    std::shared_ptr<AdsTimer> timer(new AdsTimer());
    timer->host_ = host;
    timer->routine_ = host->StartCoroutine(ieRun(timer, delay, std::move(callback), loop, ignoreTimeScale));
    if (!timer->routine_) return nullptr;
    return timer;
}

// The routine holds the timer, so a timer nobody keeps still fires.
Engine::Routine AdsTimer::ieRun(std::shared_ptr<AdsTimer> self, float delay, Callback callback, bool loop,
                                bool realtime) {
    for (;;) {
        if (delay <= 0) {
            co_await Engine::WaitForNextFrame{};
        } else if (realtime) {
            co_await Engine::WaitForSecondsRealtime{delay};
        } else {
            co_await Engine::WaitForSeconds{delay};
        }
        if (self->killed_) co_return;
        // An exception is logged and stops here, so a looping timer goes on to its next wait.
        try {
            callback();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[AdsTimer] loi trong callback: ") + e.what());
        } catch (...) {
            Engine::Debug::LogError("[AdsTimer] loi trong callback: unknown exception");
        }
        if (!loop || self->killed_) {
            // IsActive stays true while a one-shot callback runs and turns false only here.
            self->routine_.Reset();
            co_return;
        }
    }
}

void AdsTimer::Kill() {
    auto keep = shared_from_this();  // stopping the routine releases its hold on this timer
    killed_ = true;
    // The host may be gone by now, in which case there is no routine to stop.
    if (Engine::Behaviour* host = host_.Get(); host && routine_) host->StopCoroutine(routine_);
    routine_.Reset();
}

} // namespace LibAds
