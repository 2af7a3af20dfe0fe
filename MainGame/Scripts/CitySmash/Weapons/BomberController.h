#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace CitySmash {

// The bomber: it crosses the map over the tapped point and drops five bombs once it is
// within 20 units of it.
class BomberController : public BaseWeaponController {
public:
    static constexpr float kDropDistance = 20;
    static constexpr int kBombs = 5;
    static constexpr float kBombInterval = 0.25f;

    float speed = 40;
    float heightFlying = 30;
    std::shared_ptr<Engine::GameObject> bombPrefab;
    Engine::Transform* trFirepoint = nullptr;
    glm::vec3 targetPos{0};

    void StartAt(const glm::vec3& target) override { StartFly(target); }
    void StartFly(const glm::vec3& _targetPos);
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Routine ieFallingBomb();
};

} // namespace CitySmash
