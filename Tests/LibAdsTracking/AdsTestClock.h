#pragma once
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "LibAdsTracking/Scripts/Utils/AdsHost.h"

// A fresh runtime with a stand-in front object "AdsLibrary" that hosts the library's timers;
// frames are stepped on the virtual clock.
struct AdsTestClock {
    class Host : public Engine::Behaviour {};

    Engine::GameObject* object = nullptr;
    Host* host = nullptr;

    AdsTestClock() {
        Engine::Runtime::Get().Reset();
        object = Engine::GameObject::Create("AdsLibrary");
        host = object->AddComponent<Host>();
        LibAds::AdsHost::SetFrontObject(host);
    }
    ~AdsTestClock() {
        LibAds::AdsHost::SetFrontObject(nullptr);
        Engine::Runtime::Get().Reset();
    }
    void Frame(double seconds = 1.0 / 60.0) { Engine::Runtime::Get().Step(seconds); }
    // One frame in which real time moves on by `seconds` (game time by at most the frame cap).
    void Wait(double seconds) { Frame(seconds); }
};
