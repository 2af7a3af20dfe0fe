#pragma once
#include "Engine/Scene/Behaviour.h"

// The base of every planet weapon: each activation subscribes it to the planet reset, whose
// handler returns it to its pool; each deactivation removes that subscription. Subclasses that
// override the two steps call these first.
class BaseWeaponController : public Engine::Behaviour {
public:
    // How projectiles report a hit on a shield; no weapon of the mode overrides it.
    virtual void TakeDamage(float _damage);
    void OnSwitchPlanet();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
