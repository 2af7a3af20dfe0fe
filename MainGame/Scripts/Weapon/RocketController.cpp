/*
 * Flies a rocket along a bowed path to its target and, if it hits nothing on the way, straight on
 * until it despawns. Either leg can be ended by a collision, which digs or damages a shield,
 * spawns the explosion and pools the rocket.
 */
#include "MainGame/Scripts/Weapon/RocketController.h"

#include <glm/geometric.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Physics3D/Collision.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Tween/Tweens.h"
#include "MainGame/Scripts/Weapon/PlanetTarget.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

// Puts the control point 35% along the line and pushes it sideways by d / r, so a smaller r bows
// more. From the origin to (0, 0, 100) with deltaCurve (2, 0, 0) and r = 10 it is (10, 0, 35).
// Only deltaCurve's direction matters; near zero length it adds no bow.
glm::vec3 RocketController::ControlPoint(const glm::vec3& from, const glm::vec3& target, const glm::vec3& deltaCurve,
                                         float r) {
    const float d = glm::length(target - from);
    const float bow = glm::length(deltaCurve);
    const glm::vec3 n = bow < 0.00001f ? glm::vec3(0) : deltaCurve / bow;
    return from + (target - from) * 0.35f + n * (d / r);
}

void RocketController::FlyToTarget(const glm::vec3& _targetPos, const glm::vec3& _deltaCurve) {
    Engine::Transform* tr = transform();
    Engine::Tweens::Kill(tr);
    const glm::vec3 control = ControlPoint(tr->position(), _targetPos, _deltaCurve, Engine::Random::Range(8.0f, 11.0f));
    auto path = Engine::Tweens::Path(tr, {control, _targetPos}, speed);
    // RunStraight continues along the rocket's forward axis, so the nose has to follow the path.
    path->SetOrientToPath(true);
    path->SetSpeedBased()->SetEase(Engine::Ease::Linear)->OnComplete([this] { RunStraight(); });
}

void RocketController::RunStraight() {
    Engine::Transform* tr = transform();
    Engine::Tweens::Kill(tr);
    // The end point is measured from the world origin, not from the rocket.
    const glm::vec3 end = glm::normalize(tr->forward()) * kRunOut;
    Engine::Tweens::Move(tr, end, speed)
        ->SetSpeedBased()
        ->SetEase(Engine::Ease::Linear)
        ->OnComplete([this] { WeaponUltil::Despawn(gameObject()); });
}

void RocketController::OnCollisionEnter(const Engine::Collision& collision) {
    Engine::Tweens::Kill(transform());
    const glm::vec3 position = transform()->position();
    // A shield takes the hit in place of the planet, so no hole is dug. Without a contact point
    // the hole is centred on the rocket itself.
    if (!WeaponUltil::HitShield(collision.collider, kShieldDamage)) {
        const glm::vec3 at = collision.contactCount() > 0 ? collision.GetContact(0).point : position;
        PlanetTarget::DestroyAtPos(at, radiusHole, true);
    }
    WeaponUltil::Spawn(explosionPrefab, position, glm::quat(1, 0, 0, 0), "the rocket's explosion");
    WeaponUltil::Despawn(gameObject());
}

void RocketController::OnDisable() {
    BaseWeaponController::OnDisable();
    // A rocket pooled in flight stops where it is.
    Engine::Tweens::Kill(transform());
}

void RocketController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("speed", speed);
    v.Resource("explosionPrefab", explosionPrefab);
    v.Field("radiusHole", radiusHole);
}
