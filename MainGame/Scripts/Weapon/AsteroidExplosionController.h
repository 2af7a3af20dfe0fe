#pragma once
#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Weapon/BaseEffectController.h"

// The meteorite's blast: shows for one second of game time, then returns to its pool.
class AsteroidExplosionController : public BaseEffectController {
public:
    static constexpr float kLifetime = 1;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine ieDespawn();
};
