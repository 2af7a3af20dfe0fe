/*
 * Answers the small questions that weapon code shares: whether a projectile has gone too far,
 * whether a hit lands on a shield, which way to face or fly, and how to take an object from its
 * pool and return it. The functions are static and keep no state of their own; the random ones
 * advance Engine::Random. Spawning by name goes through the GameMgr instance to a template and
 * then to the overload that takes one.
 */
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Physics3D/Collider.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Config/Tags.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace {
constexpr float kTiny = 0.00001f;
}

bool WeaponUltil::IsLost(const glm::vec3& position) { return glm::length(position) > kLostDistance; }

bool WeaponUltil::HitShield(const Engine::Collider* collider, float damage) {
    if (!collider || !collider->gameObject()->CompareTag(Tags::Shield)) return false;
    if (auto* weapon = collider->gameObject()->GetComponentInParent<BaseWeaponController>()) weapon->TakeDamage(damage);
    return true;
}

glm::quat WeaponUltil::FacingAwayFromCentre(const glm::vec3& position) {
    const float length = glm::length(position);
    // The negated test also catches a length that is not a number, so neither it nor zero reaches
    // the division below.
    if (!(length > kTiny)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 forward = -position / length;
    // World up fails when it runs along the view, because the cross product behind the rotation
    // vanishes: position (0, 5, 0) gives forward (0, -1, 0), so z serves as up.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Left-handed axes: forward is +z.
    return glm::quatLookAtLH(forward, up);
}

glm::vec3 WeaponUltil::InsideUnitSphere() {
    for (;;) {
        // One statement per draw: the order of a call's arguments is the compiler's choice.
        const float x = Engine::Random::Range(-1.0f, 1.0f);
        const float y = Engine::Random::Range(-1.0f, 1.0f);
        const float z = Engine::Random::Range(-1.0f, 1.0f);
        const glm::vec3 p(x, y, z);
        // Dropping the points in the cube's corners keeps the density even; about 52% of draws
        // fall inside, so it takes about two tries on average.
        if (glm::dot(p, p) <= 1) return p;
    }
}

glm::vec3 WeaponUltil::RandomDirection() {
    for (;;) {
        const glm::vec3 p = InsideUnitSphere();
        // The point is not normalized: its length lies between 0.00001 and 1.
        if (glm::length(p) >= kTiny) return p;
    }
}

glm::vec3 WeaponUltil::DirectionTo(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    return length <= kTiny ? glm::vec3(0) : d / length;
}

Engine::GameObject* WeaponUltil::Spawn(const std::shared_ptr<Engine::GameObject>& prefab, const glm::vec3& pos,
                                       const glm::quat& rot, const std::string& what) {
    if (!prefab) {
        Engine::Debug::LogError(std::string("Weapon: no template for ") + what);
        return nullptr;
    }
    return SimplePool::Spawn(prefab, pos, rot);
}

Engine::GameObject* WeaponUltil::Spawn(PrefabName name, const glm::vec3& pos, const glm::quat& rot) {
    GameMgr* mgr = GameMgr::instance;
    if (!mgr || !mgr->prefabMgr) {
        Engine::Debug::LogError("Weapon: no template registry for " + std::string(EnumNames::ToString(name)));
        return nullptr;
    }
    return Spawn(mgr->prefabMgr->GetPrefab(name), pos, rot, std::string(EnumNames::ToString(name)));
}

void WeaponUltil::Despawn(Engine::GameObject* obj) {
    if (obj) SimplePool::Despawn(obj, false);
}
