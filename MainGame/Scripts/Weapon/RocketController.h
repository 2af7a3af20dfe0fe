#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class GameObject;
}

// A small rocket of a volley: flies a bowed path to its target, then straight on until it
// meets something or its run ends. Its kinematic body reports contacts with the planet.
class RocketController : public BaseWeaponController {
public:
    static constexpr float kShieldDamage = 25;
    // How far the straight run after the path reaches: this many units from the planet's
    // centre, along the rocket's heading.
    static constexpr float kRunOut = 50;

    float speed = 40;
    std::shared_ptr<Engine::GameObject> explosionPrefab;
    float radiusHole = 2;

    // The path from here through a control point bowed along `_deltaCurve` to `_targetPos`.
    void FlyToTarget(const glm::vec3& _targetPos, const glm::vec3& _deltaCurve);
    // The control point of that path for a bow divisor `r` (drawn from [8, 11]).
    static glm::vec3 ControlPoint(const glm::vec3& from, const glm::vec3& target, const glm::vec3& deltaCurve, float r);

    void OnCollisionEnter(const Engine::Collision& collision) override;
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void OnDisable() override;

private:
    void RunStraight();
};
