/*
 * Moves a fish by one endless coroutine and ends its life by two countdowns. The coroutine chases
 * a food target while it has one, otherwise looks for the next target and makes a single stroke or
 * flop, depending on what lies just below the fish. Contact with water refills the land countdown,
 * while Update runs both countdowns down. Gold fish are also entered in the manager's shared list,
 * which OnDisable must clear of them.
 */
#include "MainGame/Scripts/DotElement/FishElement.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Scene/Transform.h"
#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"

void FishElement::VisitFields(Engine::FieldVisitor& v) {
    BaseAnimal::VisitFields(v);
    v.Field("lifeTimeInLand", lifeTimeInLand);
    v.Field("scale_speed", scale_speed);
}

void FishElement::Awake() {
    BaseAnimal::Awake();
    trPointRaycast = transform()->Find("pointRaycast");
    if (!trPointRaycast) Engine::Debug::LogError("FishElement: the template has no \"pointRaycast\"");
    // Stays zero without a collider, and the chase then aims from the transform's own position.
    if (auto* c = GetComponent<Engine::Collider2D>()) offsetCollider = glm::vec3(c->offset(), 0);
}

void FishElement::OnEnable() {
    BaseAnimal::OnEnable();
    StartCoroutine(ieSwimming());
    // Hunters see a gold fish only a moment after it arrives.
    StartCoroutine(ieDelayAction(1.5f, [this] {
        if (elementType != DotElementType::GoldFish) return;
        if (PsychicDustMgr* mgr = PsychicDustMgr::instance) mgr->listGoldfishs.push_back(transform());
    }));
    cntTimeInLand = lifeTimeInLand;
}

void FishElement::OnDisable() {
    BaseAnimal::OnDisable();
    // The fish may leave before its delayed entry was made; erasing an absent transform changes
    // nothing. Stopping the coroutines below also cancels an entry still pending.
    if (PsychicDustMgr* mgr = PsychicDustMgr::instance) std::erase(mgr->listGoldfishs, transform());
    StopAllCoroutines();
}

void FishElement::Update() {
    const float dt = float(Engine::Time::deltaTime());
    cntTimeInLand -= dt;
    cntdown_lifetime -= dt;
    // Whichever countdown runs out first ends the fish, so staying in water does not prolong its
    // life beyond cntdown_lifetime.
    if (cntTimeInLand < 0 || cntdown_lifetime < 0) DespawnThis();
}

void FishElement::OnContact(const Engine::Collision2D& collision) {
    if (!AnimalContact(collision)) return;
    if (collision.gameObject->CompareTag(Tags::ElementTag_Water)) cntTimeInLand = lifeTimeInLand;
}

Engine::Transform* FishElement::FindTargetFood() const { return FindPetFood(); }

Engine::Routine FishElement::ieSwimming() {
    // The target may vanish during any wait, so it is held by reference and tested with IsLive
    // before each use.
    Engine::ObjectRef<Engine::Transform> target;
    while (true) {
        while (IsLive(target)) {
            const glm::vec3 tp = target->position();
            const glm::vec2 to = glm::vec2(tp.x, tp.y) - Position2D();
            const float distance = glm::length(to);
            // A wall between fish and food drops the target. The distance test comes first because
            // dividing by a length near zero gives no usable direction.
            if (distance >= kMinAimDistance && WallRay(to / distance, distance)) {
                target.Reset();
                break;
            }
            const glm::vec2 from = Position2D() + glm::vec2(offsetCollider);
            const glm::vec2 aim = glm::vec2(tp.x, tp.y) - from;
            const float length = glm::length(aim);
            if (length >= kMinAimDistance) {
                const float dy = std::abs(aim.y);
                // Food well above or below calls for more speed: a height gap of 0.5 gives 1.8, a
                // gap of 1 gives 2.3 to 2.7, both before scale_speed.
                const float k = dy < 0.8f ? 1.8f : Engine::Random::Range(1.8f, 2.2f) * dy + 0.5f;
                const glm::vec2 v = scale_speed * k * (aim / length);
                SetVelocity(v);
                FaceByVelocityX(v.x);
            }
            co_await Engine::WaitForSeconds{0.15f};
        }
        // A target found here is chased only after the stroke and the pause below.
        target = FindTargetFood();
        const glm::vec3 probe = trPointRaycast ? trPointRaycast->position() : transform()->position();
        const Engine::RaycastHit2D hit =
            Engine::Physics2D::Raycast({probe.x, probe.y}, {0, -1}, 0.03f, Engine::Physics2D::kAllLayers);
        // With nothing within 0.03 below the probe the fish makes no stroke and just waits for the
        // next round.
        if (hit) {
            float side = 1;
            if (Engine::Random::Range(0, 100) < 50) {
                Face(false);
                side = -1;
            } else {
                Face(true);
            }
            glm::vec2 stroke;
            if (hit.gameObject() && hit.gameObject()->CompareTag(Tags::ElementTag_Water)) {
                const float y = Engine::Random::Range(-2.0f, 2.0f);
                stroke = glm::normalize(glm::vec2(side, y)) * Engine::Random::Range(1.0f, 3.0f);
            } else {
                // On something dry: a flop upward.
                const float x = Engine::Random::Range(-1.0f, 1.0f);
                stroke = glm::normalize(glm::vec2(x, 3.0f)) * Engine::Random::Range(0.9f, 1.5f);
            }
            for (int f = 0; f < kStrokeFrames; ++f) {
                // The stroke fades in a straight line, from 0.97 of its speed in the first frame
                // to 0.40 in the twentieth.
                SetVelocity(stroke * (0.97f - 0.03f * float(f)));
                co_await Engine::WaitForNextFrame{};
            }
        }
        co_await Engine::WaitForSeconds{Engine::Random::Range(0.5f, 2.0f)};
    }
}
