#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace LibAds {

class AdsTimerHost;

// A delayed or repeating call run by a host between frames, in game time or real time.
class AdsTimer {
public:
    using Callback = std::function<void()>;

    // None (and nothing started) without a host or a callback. A delay of 0 or less waits one
    // frame. `ignoreTimeScale` true counts real time, false game time (held while paused).
    static std::shared_ptr<AdsTimer> DelayedCall(AdsTimerHost* host, float delay, Callback callback,
                                                 bool loop = false, bool ignoreTimeScale = true);

    void Kill();
    bool IsActive() const { return !killed_ && running_; }

private:
    friend class AdsTimerHost;
    AdsTimer() = default;
    void Arm(int64_t tick);
    bool Due(int64_t tick) const;
    double Now() const;
    // Runs the callback when due; returns false once the timer has ended.
    bool Step(int64_t tick);

    AdsTimerHost* host_ = nullptr;
    Callback callback_;
    float delay_ = 0;
    bool loop_ = false;
    bool realtime_ = true;
    bool killed_ = false;
    bool running_ = false;
    int64_t armedTick_ = 0;
    double dueAt_ = 0;
};

class AdsTimerExtension {
public:
    static void SafeKill(const std::shared_ptr<AdsTimer>& timer) {
        if (timer) timer->Kill();
    }
};

} // namespace LibAds
