#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "Engine/Tween/Tween.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

// The cannon ship: flies up to the tapped point, stops 20 to 29 units short facing it, launches
// one energy ball, holds, then backs away and returns to its pool. Its wing spins faster while
// it fires.
class Ship6Controller : public BaseWeaponController {
public:
    static constexpr float kApproach = 4;
    static constexpr float kGrowth = 4;
    static constexpr float kSpinUp = 4;
    static constexpr float kSpinDown = 3;
    static constexpr float kHold = 8;
    static constexpr float kRetreat = 3;
    static constexpr float kRetreatDistance = 60;

    Engine::Transform* trWing = nullptr;
    Engine::Transform* firePoint = nullptr;
    float rotateSpeedBase = 2;
    float rotateSpeedMax = 20;
    std::shared_ptr<Engine::GameObject> bulletPrefab;
    float currentRotateSpeed = 0;
    Engine::TweenHandle tweenRotate;

    // Finds "wing" and "firePoint"; a template without one of them fails here.
    void GetObjectComponents();
    void StartMove(const glm::vec3& _targetpos);
    void StartAttack();

    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDisable() override;
};
