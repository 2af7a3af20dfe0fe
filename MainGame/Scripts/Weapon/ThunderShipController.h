#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "Engine/Scene/Routine.h"
#include "Engine/Tween/Tween.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class GameObject;
class LightningBoltPrefabScript;
class Transform;
} // namespace Engine

// The thunder ship: comes down the tap's line, circles the planet facing its centre with its
// pivot spinning up, and strikes the planet with a lightning bolt every few seconds, each strike
// digging a hole where it lands; then it leaves outward and returns to its pool.
class ThunderShipController : public BaseWeaponController {
public:
    static constexpr float kApproachTime = 4;
    static constexpr float kOrbitDegreesPerFrame = 0.05f;
    static constexpr float kSpinUpTime = 7;
    static constexpr float kRayLength = 350;
    static constexpr int kStrikeTries = 20;
    static constexpr float kBoltTime = 0.3f;

    Engine::Transform* trPivot = nullptr;
    Engine::LightningBoltPrefabScript* lightningScript = nullptr;
    float maxSpeedRotate = 10;
    float currentRotateSpeed = 0;
    Engine::TweenHandle tweenRotate;
    int radiusAttack = 3;
    std::shared_ptr<Engine::GameObject> effectExplosion;
    Engine::Coroutine corouActiveLightning;
    glm::vec3 rdAxis{0};
    float lifetime = 0;

    // Finds "pivot" and the lightning bolt; a template without them fails here.
    void GetObjectComponents();
    void StartMove(const glm::vec3& targetPos);
    Engine::Routine ieActiveLightning();
    Engine::Routine ieFlyToOrbit();
    // One strike: a bolt to the first planet point of up to 20 parallel rays, or into the
    // planet's middle when they all miss.
    void Strike();

    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void SpinUp();
};
