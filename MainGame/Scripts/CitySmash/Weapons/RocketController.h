#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"

namespace Engine {
class GameObject;
class Rigidbody;
} // namespace Engine

namespace CitySmash {

// The rocket: it flies straight at the tapped point and bursts at its first contact.
class RocketController : public BaseWeaponController {
public:
    static constexpr float kCraterRadius = 7;

    float damage = 450;
    float radius = 10;
    float speed = 60;
    std::shared_ptr<Engine::GameObject> prefab_explosion;

    void StartAt(const glm::vec3& target) override { StartFly(target); }
    void StartFly(const glm::vec3& _targetpos);
    void VisitFields(Engine::FieldVisitor& v) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Engine::Rigidbody* m_body = nullptr;
    bool burst_ = false;
};

} // namespace CitySmash
