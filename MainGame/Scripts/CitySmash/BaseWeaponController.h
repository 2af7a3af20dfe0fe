#pragma once
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"

namespace CitySmash {

// The base of the city's pooled weapons: while active, the city restart returns the weapon to
// the pool, so that no weapon outlives a load, a restart or leaving the mode.
class BaseWeaponController : public Engine::Behaviour {
public:
    // The dispatch's start call with the tapped point, made right after the spawn; the weapons
    // that have one (fly, appear, run) override it.
    virtual void StartAt(const glm::vec3& target) { (void)target; }

protected:
    void Awake() override {}
    void OnEnable() override;
    void OnDisable() override;

    // Returns the weapon to the pool after `_time` seconds of game time.
    void DelayDespawn(float _time);

private:
    void DespawnThis();
    Engine::Routine ieDelayDespawn(float _time);
};

} // namespace CitySmash
