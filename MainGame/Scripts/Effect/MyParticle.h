#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class ParticleSystem;
}

// A pooled particle: each time it appears it flies 100 units along its forward axis at a speed
// drawn from [minSpeed, maxSpeed] and goes back to the pool after its particle system's start
// lifetime (game time). Going back early stops both.
class MyParticle : public Engine::Behaviour {
public:
    float minSpeed = 0;
    float maxSpeed = 0;
    Engine::ParticleSystem* m_particle = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Routine ieDespawn(float lifetime);
};
