#pragma once
#include "Engine/Scene/Behaviour.h"

// Hides a toast when its animation ends (an animation-event hook).
class ToastUIAnimatorEvent : public Engine::Behaviour {
public:
    void AutoDisable();
};
