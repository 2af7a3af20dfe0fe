/*
 * On each enable starts two things side by side, a tween that moves the object and a coroutine
 * that returns it to the pool. The coroutine's timer decides when the flight ends, and OnDisable
 * stops both.
 */
#include "MainGame/Scripts/Effect/MyParticle.h"

#include "Engine/Core/Random.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

void MyParticle::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Field("minSpeed", minSpeed);
    visitor.Field("maxSpeed", maxSpeed);
    visitor.Field("m_particle", m_particle);
}

void MyParticle::Awake() {
    if (!m_particle) m_particle = GetComponentInChildren<Engine::ParticleSystem>(true);
}

void MyParticle::OnEnable() {
    // Without a particle system the lifetime is 0, so the object goes back almost at once.
    StartCoroutine(ieDespawn(m_particle ? m_particle->main.startLifetime : 0.0f));
    Engine::Transform* t = transform();
    const float speed = Engine::Random::Range(minSpeed, maxSpeed);
    // Speed-based, so the last argument is units per second, not a duration: at 20 the full 100
    // units take 5 s.
    Engine::Tweens::Move(t, t->position() + t->forward() * 100.0f, speed)->SetSpeedBased();
}

void MyParticle::OnDisable() {
    StopAllCoroutines();
    // The tween is bound to the transform, not to the coroutine, and would otherwise go on moving
    // the pooled object.
    Engine::Tweens::Kill(transform(), false);
}

Engine::Routine MyParticle::ieDespawn(float lifetime) {
    co_await Engine::WaitForSeconds{lifetime};
    SimplePool::Despawn(gameObject(), false);
}
