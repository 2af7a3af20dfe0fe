#pragma once

namespace Engine {

// The runtime's clocks. The frame loop advances them once per frame (and switches to the fixed
// step inside fixed steps). Headless runs and tests use a virtual real-time clock that only the
// frame loop (or a test) moves, so nothing depends on the wall clock.
class Time {
public:
    // Game clock (s): advances by the scaled frame time; inside a fixed step, the fixed clock.
    static double time();
    // Scaled frame time; 0 while the time scale is 0; the fixed step inside a fixed step.
    static double deltaTime();
    static double unscaledTime();
    static double unscaledDeltaTime();
    // Real clock since start-up: the wall clock in windowed runs, virtual otherwise.
    static double realtimeSinceStartup();
    static double timeScale();
    static void SetTimeScale(double scale);
    static double fixedDeltaTime();
    static void SetFixedDeltaTime(double step);
    // Game time that the fixed steps have reached (the end of the current one inside a step).
    static double fixedTime();
    // Upper bound of one frame's game time, so a long stall does not run hundreds of fixed steps.
    static double maximumDeltaTime();
    static void SetMaximumDeltaTime(double seconds);
    static long long frameCount();
    static bool inFixedTimeStep();
    // -1: as fast as possible (headless) / the display's pace (windowed).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // --- Clock control (frame loop and tests) ---
    // Virtual clock: realtimeSinceStartup moves only through AdvanceRealtime.
    static void UseVirtualClock(bool on);
    static bool usesVirtualClock();
    static void AdvanceRealtime(double seconds);
    // Back to start-up values (clocks at 0, scale 1, virtual clock on).
    static void Reset();

    // Called by the frame loop.
    static void BeginFrame(double unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
};

} // namespace Engine
