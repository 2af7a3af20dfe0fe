#pragma once
#include <memory>

#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class GameObject;
class Rigidbody;
} // namespace Engine

// The big rocket: flies straight along its forward axis (the spawner aims it) and explodes at
// its first contact.
class BigRocketController : public BaseWeaponController {
public:
    static constexpr float kShieldDamage = 95;

    float speed = 50;
    float radiusHole = 6;
    std::shared_ptr<Engine::GameObject> prefabExplosion;

    void StartMove();

    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    Engine::Rigidbody* m_rigibody = nullptr;
};
