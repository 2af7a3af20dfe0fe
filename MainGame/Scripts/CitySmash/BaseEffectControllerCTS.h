#pragma once
#include "Engine/Scene/Behaviour.h"

namespace CitySmash {

// A pooled city effect: it goes back to the pool on the city restart.
class BaseEffectControllerCTS : public Engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Leaves whatever object it sits on and goes back to the pool, also from a host that is
    // switched off; nothing when already there.
    void ReturnToPool();
};

} // namespace CitySmash
