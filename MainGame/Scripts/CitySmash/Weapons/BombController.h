#pragma once
#include <memory>

#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"

namespace Engine {
class GameObject;
class Rigidbody;
} // namespace Engine

namespace CitySmash {

// A bomb dropped by the bomber: it falls from rest and bursts at its first contact, whatever
// it touches.
class BombController : public BaseWeaponController {
public:
    float damage = 450;
    float radius = 10;
    std::shared_ptr<Engine::GameObject> prefab_explosion;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void ZeroVelocities();
    // The blast itself; the nuclear bomb has its own.
    virtual void Burst();

    Engine::Rigidbody* m_body = nullptr;
    bool burst_ = false;
};

} // namespace CitySmash
