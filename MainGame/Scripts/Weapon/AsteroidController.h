#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class GameObject;
class Rigidbody;
class Transform;
} // namespace Engine

// A meteorite (also one of a meteorite shower): flies at a fixed velocity, spins its model and,
// at its first contact, blasts, digs (or damages a shield) and returns to its pool.
class AsteroidController : public BaseWeaponController {
public:
    static constexpr float kShieldDamage = 100;

    float radiusHole = 4;
    Engine::Transform* trModel = nullptr;
    // Degrees per frame about the model's own axes, drawn on every spawn.
    glm::vec3 deltaRotate{0};
    Engine::Rigidbody* m_rigibody = nullptr;
    std::shared_ptr<Engine::GameObject> explosionPrefab;
    float speed = 60;

    // Velocity toward the target at `speed` (zero when already there).
    void SetVelocity(const glm::vec3& targetFly);
    // The same at `speed` plus a draw from [-5, 5].
    void SetRandomVelocity(const glm::vec3& targetFly);

    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
};
