#include "MainGame/Scripts/Weapon/MissileFollow.h"

#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "Engine/Core/Time.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void MissileFollow::Awake() {
    rb = gameObject()->GetComponent<Engine::Rigidbody>();
    if (!rb) throw std::runtime_error("MissileFollow needs a Rigidbody on its object");
}

void MissileFollow::OnEnable() {
    BaseWeaponController::OnEnable();
    if (!rb) return;
    // A body handed out again by the pool keeps no turn or drift from its last flight.
    rb->SetVelocity(glm::vec3(0));
    rb->SetAngularVelocity(glm::vec3(0));
}

void MissileFollow::Update() {
    const Engine::Transform* t = target.Get();
    if (!t || !rb) return;
    targetDir = WeaponUltil::DirectionTo(rb->position(), t->position());
    currentDir = transform()->forward();
    crossProduct = glm::cross(targetDir, currentDir);
    rb->SetAngularVelocity(TurnRate());
    rb->SetVelocity(currentDir * speed);
}

glm::vec3 MissileFollow::TurnRate() const {
    const float sine = glm::length(crossProduct);
    if (sine < kTiny) return glm::vec3(0);
    glm::vec3 w = -rotateSpeed * crossProduct;
    // A rate that would carry the nose past the target within one physics step swings it from
    // side to side for ever (200 x sine asks far more than the step can take): at most the
    // angle left per step, so it lands on the target instead.
    const float angle = std::atan2(sine, glm::dot(targetDir, currentDir));
    const float settle = angle / float(Engine::Time::fixedDeltaTime());
    const float rate = glm::length(w);
    if (rate > settle) w *= settle / rate;
    return w;
}

void MissileFollow::VisitFields(Engine::FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("rotateSpeed", rotateSpeed);
}
