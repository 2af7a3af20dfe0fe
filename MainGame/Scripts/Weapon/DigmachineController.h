#pragma once
#include <glm/vec3.hpp>

#include "Engine/Resources/AnimationCurve.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class ParticleSystem;
class Transform;
} // namespace Engine

// The drilling machine: drives in a straight line through the tapped point to as far beyond it
// as it started before it, emptying a ball of blocks at its drill head whenever the head faces
// the planet, and refreshing the planet every third update of the drive.
class DigmachineController : public BaseWeaponController {
public:
    static constexpr int kRefreshEvery = 3;
    static constexpr int kDustHold = 4;
    static constexpr float kWingTurn = 1.2f;
    static constexpr float kBodyTurn = 3.5f;

    Engine::Transform* trWing = nullptr;
    Engine::Transform* trBody = nullptr;
    Engine::ParticleSystem* particleDig = nullptr;
    Engine::Transform* pointDig = nullptr;
    Engine::AnimationCurve curveMove = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float speedMove = 30;
    int radiusDig = 3;

    // Finds the named parts; a template without one of them fails here.
    void GetObjectComponents();
    void StartMove(const glm::vec3& targetPos);

    int delayCheckDestroy() const { return delayCheckDestroy_; }
    int delayStopParticleDig() const { return delayStopParticleDig_; }
    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void DrillTest();
    bool DrillRayHits() const;
    // The last removals of a drive, made after its last refresh, reach the planet's look and
    // colliders.
    void RefreshIfDug();

    int delayCheckDestroy_ = 0;
    int delayStopParticleDig_ = 0;
    bool dugSinceRefresh_ = false;
};
