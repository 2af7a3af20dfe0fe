#pragma once
#include "Engine/Scene/Behaviour.h"

// The base of the planet mode's effects: subscribed to the planet reset while active, whose
// handler returns the effect to its pool.
class BaseEffectController : public Engine::Behaviour {
public:
    void OnResetPlanet();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
