/*
 * Keeps the game, unscaled, fixed and real clocks in one unlocked static. BeginFrame moves the
 * frame clocks by a clamped step, while BeginFixedStep and EndFixedStep bracket a span in which
 * time and deltaTime answer from the fixed clock. Real time goes its own way: a counter moved by
 * AdvanceRealtime, which is the default, or the steady clock.
 */
#include "Engine/Core/Time.h"

#include <algorithm>
#include <chrono>

namespace Engine {
namespace {

struct Clocks {
    double time = 0;
    double delta = 0;
    double unscaledTime = 0;
    double unscaledDelta = 0;
    double fixedTime = 0;
    double timeScale = 1;
    double fixedDelta = 0.02;
    double maximumDelta = 1.0 / 3.0;
    long long frameCount = 0;
    int targetFrameRate = -1;
    bool inFixed = false;
    bool virtualClock = true;
    double virtualRealtime = 0;
    std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
};

Clocks& C() {
    static Clocks clocks;
    return clocks;
}

} // namespace

double Time::time() { return C().inFixed ? C().fixedTime : C().time; }
double Time::deltaTime() { return C().inFixed ? C().fixedDelta : C().delta; }
double Time::unscaledTime() { return C().unscaledTime; }
double Time::unscaledDeltaTime() { return C().unscaledDelta; }
double Time::realtimeSinceStartup() {
    const Clocks& c = C();
    if (c.virtualClock) return c.virtualRealtime;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - c.realStart).count();
}
double Time::timeScale() { return C().timeScale; }
// Zero pauses game time; negatives become zero, so it cannot run backwards.
void Time::SetTimeScale(double scale) { C().timeScale = std::max(0.0, scale); }
double Time::fixedDeltaTime() { return C().fixedDelta; }
void Time::SetFixedDeltaTime(double step) {
    // Zero or less is ignored and the old step stays, so fixed time always moves forward.
    if (step > 0) C().fixedDelta = step;
}
double Time::fixedTime() { return C().fixedTime; }
double Time::maximumDeltaTime() { return C().maximumDelta; }
void Time::SetMaximumDeltaTime(double seconds) {
    if (seconds > 0) C().maximumDelta = seconds;
}
long long Time::frameCount() { return C().frameCount; }
bool Time::inFixedTimeStep() { return C().inFixed; }
int Time::targetFrameRate() { return C().targetFrameRate; }
// Zero and all negatives are stored as -1.
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps <= 0 ? -1 : fps; }

void Time::UseVirtualClock(bool on) {
    Clocks& c = C();
    if (on == c.virtualClock) return;
    if (on) {
        // Reads the real clock, so it must run before the flag changes below; the virtual count
        // goes on from that reading.
        c.virtualRealtime = realtimeSinceStartup();
    } else {
        // Carry the virtual reading over so the real clock never runs backwards.
        c.realStart = std::chrono::steady_clock::now() -
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(c.virtualRealtime));
    }
    c.virtualClock = on;
}
bool Time::usesVirtualClock() { return C().virtualClock; }
void Time::AdvanceRealtime(double seconds) {
    // Has no lasting effect on the real clock, since switching back overwrites the count.
    if (seconds > 0) C().virtualRealtime += seconds;
}
void Time::Reset() { C() = Clocks{}; }

void Time::BeginFrame(double unscaledDelta) {
    Clocks& c = C();
    // With the default limit of 1/3, a 2 second stall counts as about 0.333 seconds, and a
    // negative step as 0.
    const double d = std::clamp(unscaledDelta, 0.0, c.maximumDelta);
    c.unscaledDelta = d;
    c.unscaledTime += d;
    // Scaled after the clamp: a step of 0.1 at scale 0.5 moves time by 0.05 and unscaledTime by
    // 0.1.
    c.delta = d * c.timeScale;
    c.time += c.delta;
    ++c.frameCount;
}
void Time::BeginFixedStep() {
    Clocks& c = C();
    // Advanced before the step's work, so with the default step the first one sees 0.02, not 0.
    c.fixedTime += c.fixedDelta;
    c.inFixed = true;
}
// Must follow each BeginFixedStep, or time and deltaTime go on giving fixed values in the frame.
void Time::EndFixedStep() { C().inFixed = false; }

} // namespace Engine
