#pragma once
#include <memory>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class Transform;
} // namespace Engine

// Emits pooled particles (`particlePrefab`) from random points of its particle system's shape
// radius around `trSpawnPoint`: `count` of them (drawn from [minEmision, maxEmision), or
// minEmision when the two are equal) spaced 1/count s apart, or `delaySpawn` s apart when
// Play is given a positive delay; with `isLoop`, one per interval until stopped. A count below 1
// emits nothing: it is logged once and `isPlaying` is cleared.
class MySpawnParticle : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::GameObject> particlePrefab;
    int minEmision = 1;
    int maxEmision = 1;
    bool isLoop = false;
    Engine::Transform* trSpawnPoint = nullptr;
    Engine::ParticleSystem* m_particle = nullptr;
    Engine::Coroutine corouSpawn;
    bool isPlaying = false;

    void Play(float delaySpawn);
    void Stop();

    void Awake() override;
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Routine ieSpawnParticle(float delaySpawn);
    void SpawnOne();
    bool loggedNoCount_ = false;
};
