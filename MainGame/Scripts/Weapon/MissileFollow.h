#pragma once
#include <glm/vec3.hpp>

#include "Engine/Scene/Object.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class Rigidbody;
class Transform;
} // namespace Engine

// Homing through physics: once per frame it turns the body's nose toward the target at a rate
// proportional to the sine of the angle between them, never more than the angle left per
// physics step, and drives it forward at `speed`. The body's angular clamp (7 rad/s) bounds the
// turn. Nothing happens while there is no target.
class MissileFollow : public BaseWeaponController {
public:
    // Shorter than this, a cross product asks no turn (nose on the target, or straight away).
    static constexpr float kTiny = 0.00001f;

    Engine::ObjectRef<Engine::Transform> target;
    float speed = 5;
    float rotateSpeed = 200;
    Engine::Rigidbody* rb = nullptr;
    glm::vec3 targetDir{0};
    glm::vec3 currentDir{0};
    glm::vec3 crossProduct{0};

    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    // The angular velocity asked for the last directions.
    glm::vec3 TurnRate() const;
    // Finds the rigid body; an object without one fails here.
    void Awake() override;
    void OnEnable() override;
};
