#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"

#include <exception>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "LibAdsTracking/Scripts/Utils/AdsTimerHost.h"

namespace LibAds {

std::shared_ptr<AdsTimer> AdsTimer::DelayedCall(AdsTimerHost* host, float delay, Callback callback, bool loop,
                                                bool ignoreTimeScale) {
    if (!host || !callback) return nullptr;
    std::shared_ptr<AdsTimer> t(new AdsTimer());
    t->host_ = host;
    t->callback_ = std::move(callback);
    t->delay_ = delay;
    t->loop_ = loop;
    t->realtime_ = ignoreTimeScale;
    t->running_ = true;
    t->Arm(host->tickCount());
    host->Add(t);
    return t;
}

void AdsTimer::Kill() {
    killed_ = true;
    running_ = false;
}

double AdsTimer::Now() const { return realtime_ ? Engine::Time::realtimeSinceStartup() : Engine::Time::time(); }

void AdsTimer::Arm(int64_t tick) {
    armedTick_ = tick;
    dueAt_ = Now() + static_cast<double>(delay_);
}

// Like a routine's wait: never in the frame that started it, then once the clock has reached
// the due time (game time stands still while the time scale is 0).
bool AdsTimer::Due(int64_t tick) const {
    if (tick <= armedTick_) return false;
    return delay_ <= 0 || Now() >= dueAt_;
}

bool AdsTimer::Step(int64_t tick) {
    if (!Due(tick)) return true;
    try {
        callback_();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[AdsTimer] loi trong callback: ") + e.what());
    } catch (...) {
        Engine::Debug::LogError("[AdsTimer] loi trong callback: unknown exception");
    }
    if (!loop_ || killed_) {
        running_ = false;
        return false;
    }
    Arm(tick);
    return true;
}

} // namespace LibAds
