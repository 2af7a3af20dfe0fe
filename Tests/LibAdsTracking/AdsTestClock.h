#pragma once
#include "Engine/Core/Time.h"
#include "LibAdsTracking/Scripts/Utils/AdsTimerHost.h"

// Drives the virtual clocks and a timer host one frame at a time.
struct AdsTestClock {
    LibAds::AdsTimerHost host;

    AdsTestClock() {
        Engine::Time::Reset();
        LibAds::AdsTimerHost::SetMain(&host);
    }
    ~AdsTestClock() {
        LibAds::AdsTimerHost::SetMain(nullptr);
        Engine::Time::Reset();
    }
    void Frame(double seconds = 1.0 / 60.0) {
        Engine::Time::AdvanceRealtime(seconds);
        Engine::Time::BeginFrame(seconds);
        host.Tick();
    }
    // Real time moves on by `seconds` in one frame (game time by at most the frame cap).
    void Wait(double seconds) { Frame(seconds); }
};
