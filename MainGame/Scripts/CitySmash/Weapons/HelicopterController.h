#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace CitySmash {

// The helicopter: it crosses the map over the tapped point and, once within 40 units of it,
// fires 20 volleys of one bullet per muzzle.
class HelicopterController : public BaseWeaponController {
public:
    static constexpr float kFireDistance = 40;
    static constexpr int kVolleys = 20;

    std::shared_ptr<Engine::GameObject> bulletPrefab;
    std::vector<Engine::Transform*> pointSpawnBullet;
    float fireRate = 0.1f;
    float speed = 30;
    float heightFlying = 25;
    glm::vec3 targetPos{0};

    void StartAt(const glm::vec3& target) override { StartFly(target); }
    void StartFly(const glm::vec3& _targetPos);
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void OnDisable() override;

private:
    Engine::Routine iaAttack();
};

} // namespace CitySmash
