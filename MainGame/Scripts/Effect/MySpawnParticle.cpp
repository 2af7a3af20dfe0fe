/*
 * Play starts a coroutine that draws a count, turns it into an interval and calls SpawnOne once
 * per interval, taking each particle from SimplePool. Stop, disabling or another Play cuts the run
 * short. isPlaying follows the run for outside readers; nothing here branches on it.
 */
#include "MainGame/Scripts/Effect/MySpawnParticle.h"

#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

void MySpawnParticle::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Resource("particlePrefab", particlePrefab);
    visitor.Field("minEmision", minEmision);
    visitor.Field("maxEmision", maxEmision);
    visitor.Field("isLoop", isLoop);
    visitor.Field("trSpawnPoint", trSpawnPoint);
    visitor.Field("m_particle", m_particle);
}

void MySpawnParticle::Awake() {
    // The first child stands in for an unset spawn point, and SpawnOne will then move that child
    // about.
    if (!trSpawnPoint && transform()->childCount() > 0) trSpawnPoint = transform()->GetChild(0);
    if (!m_particle) m_particle = GetComponent<Engine::ParticleSystem>();
}

void MySpawnParticle::OnDisable() {
    isPlaying = false;
    StopAllCoroutines();
}

void MySpawnParticle::Play(float delaySpawn) {
    isPlaying = true;
    // Ends the previous run first, so repeated calls restart the emission and do not stack up.
    StopCoroutine(corouSpawn);
    corouSpawn = StartCoroutine(ieSpawnParticle(delaySpawn));
}

void MySpawnParticle::Stop() {
    if (!corouSpawn) return;
    StopCoroutine(corouSpawn);
    isPlaying = false;
}

void MySpawnParticle::SpawnOne() {
    Engine::Transform* point = trSpawnPoint ? trSpawnPoint : transform();
    if (trSpawnPoint) {
        const float r = m_particle ? m_particle->shape.radius : 0.0f;
        const glm::vec2 c = Engine::Random::InsideUnitCircle();
        // Moves the spawn point itself within its parent, so any offset it was given is lost. The
        // particle then takes the point's new world position. Without a particle system r is 0 and
        // every particle starts at the parent's origin; without a spawn point there is no scatter
        // at all.
        trSpawnPoint->SetLocalPosition({c.x * r, c.y * r, 0.0f});
    }
    if (particlePrefab) SimplePool::Spawn(particlePrefab, point->position(), point->rotation());
}

Engine::Routine MySpawnParticle::ieSpawnParticle(float delaySpawn) {
    isPlaying = true;
    // The upper bound is exclusive: 2 and 5 give 2, 3 or 4. Equal bounds would leave an empty
    // range, so they skip the draw.
    const int count = minEmision == maxEmision ? minEmision : Engine::Random::Range(minEmision, maxEmision);
    if (count < 1) {
        // 1/0 would be an endless wait (or, looping, an endless run of no particles).
        if (!loggedNoCount_) {
            loggedNoCount_ = true;
            Engine::Debug::LogWarning("MySpawnParticle on '" + name() + "': emission count " + std::to_string(count) +
                                      " (minEmision " + std::to_string(minEmision) + ", maxEmision " +
                                      std::to_string(maxEmision) + ") is below 1; nothing is emitted");
        }
        isPlaying = false;
        co_return;
    }
    // A count of 4 gives 0.25 s between particles, so the burst lasts about 1 s; with a delay of
    // 0.5 the same 4 take 2 s. When looping, count matters only through this interval.
    const float interval = delaySpawn > 0 ? delaySpawn : 1.0f / static_cast<float>(count);
    if (isLoop) {
        for (;;) {
            SpawnOne();
            co_await Engine::WaitForSeconds{interval};
        }
    }
    for (int i = 0; i < count; ++i) {
        SpawnOne();
        co_await Engine::WaitForSeconds{interval};
    }
    // Reached one interval after the last particle, since the loop waits after each spawn.
    isPlaying = false;
}
