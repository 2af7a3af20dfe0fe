/*
 * Steers the bird by setting a new velocity at random intervals, either wandering or heading for a
 * bug from the manager's list. OnEnable starts the routine and OnDisable stops it, so each life
 * runs one. Eating happens in OnContact, apart from the chase; the routine notices on its next
 * pass that the target is gone.
 */
#include "MainGame/Scripts/DotElement/BirdElement.h"

#include <glm/geometric.hpp>

#include "Engine/Scene/Transform.h"
#include "Engine/Core/Random.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"

void BirdElement::Awake() { BaseAnimal::Awake(); }

void BirdElement::OnEnable() {
    BaseAnimal::OnEnable();
    StartCoroutine(ieMoveRandom());
}

void BirdElement::OnDisable() {
    BaseAnimal::OnDisable();
    StopAllCoroutines();
}

void BirdElement::OnContact(const Engine::Collision2D& collision) {
    if (!AnimalContact(collision)) return;
    Engine::GameObject* other = collision.gameObject;
    if (other->activeInHierarchy() && other->CompareTag(Tags::ElementTag_ladybug)) {
        // A poisoned bird still eats the bug but gains no life from it.
        ResetLifetime();
        Despawn(other);
    }
}

Engine::Transform* BirdElement::FindTargetBug() const {
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    return mgr ? PickFrom(mgr->listBugs) : nullptr;
}

Engine::Routine BirdElement::ieMoveRandom() {
    Engine::ObjectRef<Engine::Transform> target;
    while (true) {
        // Also true on the first pass. A bug picked here is chased only after this stretch of
        // wandering.
        if (!IsLive(target)) {
            target = FindTargetBug();
            const glm::vec2 d = DrawFreeDirection();
            Face(d.x > 0);
            SetVelocity(d * Engine::Random::Range(1.2f, 1.8f));
            co_await Engine::WaitForSeconds{Engine::Random::Range(0.5f, 1.0f)};
            continue;
        }
        const glm::vec3 tp = target->position();
        const glm::vec2 to = glm::vec2(tp.x, tp.y) - Position2D();
        const float distance = glm::length(to);
        // Nearly on top of the bug, dividing by the distance would be unsound, so the old velocity
        // is kept.
        if (distance >= kMinAimDistance) {
            glm::vec2 v = to / distance * Engine::Random::Range(1.5f, 2.0f);
            // With a wall in between, the bird takes a free direction for one interval but keeps
            // its target and tries again.
            if (WallRay(to / distance, distance)) v = DrawFreeDirection() * Engine::Random::Range(1.2f, 1.6f);
            SetVelocity(v);
            Face(v.x > 0);
        }
        co_await Engine::WaitForSeconds{Engine::Random::Range(0.3f, 0.8f)};
    }
}
