#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "MainGame/Scripts/1Test/FlyToTarget.h"
#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"

namespace Engine {
class GameObject;
class Rigidbody;
} // namespace Engine

namespace CitySmash {

// The meteor: it flies straight at the tapped point, sweeps the blast once at its first
// contact and carves the ground where it lands.
class AsteroidCTSController : public BaseWeaponController, public FlyToTarget {
public:
    static constexpr float kCraterRadius = 11;
    static constexpr float kCraterCompress = 0.65f;

    float damage = 450;
    float radius = 10;
    float speed = 50;
    std::shared_ptr<Engine::GameObject> prefab_explosion;
    bool isTriggerOnce = false;

    void StartAt(const glm::vec3& target) override { StartFly(target); }
    void StartFly(const glm::vec3& _targetpos) override;
    void VisitFields(Engine::FieldVisitor& v) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Engine::Rigidbody* m_body = nullptr;
    bool landed_ = false;
};

} // namespace CitySmash
