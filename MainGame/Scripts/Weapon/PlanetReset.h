#pragma once
#include "Engine/Core/Event.h"

// The planet reset broadcast (GameEvents::onResetPlanet) as the mode's weapons, bullets and
// effects use it; nothing happens without the shell's event hub.
class PlanetReset {
public:
    template <class T>
    static void Subscribe(T* obj, void (T::*handler)()) {
        if (Engine::Event<>* e = Event()) e->Add(obj, handler);
    }
    template <class T>
    static void Unsubscribe(T* obj, void (T::*handler)()) {
        if (Engine::Event<>* e = Event()) e->Remove(obj, handler);
    }
    static Engine::Event<>* Event();
};
