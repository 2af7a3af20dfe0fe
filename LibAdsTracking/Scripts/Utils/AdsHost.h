#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"

namespace LibAds {

// The scene component that hosts the library's shared timers and routines: the front object.
// None while there is none (or once it is destroyed).
class AdsHost {
public:
    static Engine::Behaviour* FrontObject() { return Ref().Get(); }
    static void SetFrontObject(Engine::Behaviour* host) { Ref() = Engine::ObjectRef<Engine::Behaviour>(host); }

private:
    static Engine::ObjectRef<Engine::Behaviour>& Ref() {
        static Engine::ObjectRef<Engine::Behaviour> ref;
        return ref;
    }
};

} // namespace LibAds
