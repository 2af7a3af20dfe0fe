/*
 * Aims projectiles in a straight line, sets their speed once and gives back those that leave the
 * city's box. The functions keep no state of their own, so a weapon calls them from its own setup,
 * launch and per-frame update. Launch leans on Direction giving zero for a target too close to aim
 * at.
 */
#include "MainGame/Scripts/CitySmash/Weapons/ProjectileFlight.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace CitySmash {

void ProjectileFlight::KeepWeaponLayersApart() {
    const int weapon = Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_Weapon);
    const int bullet = Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_Bullet);
    // A negative index means the layer name was not found, and then no pair is changed.
    if (weapon < 0 || bullet < 0) return;
    Engine::Physics::IgnoreLayerCollision(weapon, weapon, true);
    Engine::Physics::IgnoreLayerCollision(weapon, bullet, true);
    Engine::Physics::IgnoreLayerCollision(bullet, bullet, true);
}

glm::vec3 ProjectileFlight::Direction(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    // The negated test also catches NaN, which would fail a plain "less than" check and spread
    // into the velocity.
    if (!(len >= kMinDistance)) return glm::vec3(0);
    return d / len;
}

void ProjectileFlight::Launch(Engine::Transform& tr, Engine::Rigidbody* body, const glm::vec3& target, float speed) {
    const glm::vec3 forward = Direction(tr.position(), target);
    // A zero direction gives nothing to look at, so the old rotation stays while the body is still
    // brought to rest below.
    if (forward != glm::vec3(0)) tr.LookAt(tr.position() + forward);
    if (!body) return;
    body->SetAngularVelocity(glm::vec3(0));
    body->SetVelocity(forward * speed);
}

bool ProjectileFlight::OutOfBounds(const glm::vec3& p) {
    // Phrased as "not inside" so that a NaN position counts as lost too. The edges belong to the
    // box: y = -25 is still in.
    return !(p.y >= kBottom && p.y <= kTop && std::abs(p.x) <= kHalfWidth && std::abs(p.z) <= kHalfWidth);
}

bool ProjectileFlight::ReturnWhenLost(Engine::GameObject& object) {
    if (!OutOfBounds(object.transform()->position())) return false;
    SimplePool::Despawn(&object, false);
    return true;
}

} // namespace CitySmash
