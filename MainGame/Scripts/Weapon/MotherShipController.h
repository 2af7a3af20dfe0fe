#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Resources/AnimationCurve.h"
#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class Transform;
} // namespace Engine

// The mothership: one slow pass across the view in front of the tapped point, firing bursts of
// bullets from the guns of the flank it turns to the planet while each gun keeps picking new aim
// points; then it leaves on the far side and returns to its pool.
class MotherShipController : public BaseWeaponController {
public:
    static constexpr float kEntryDistance = 150;
    static constexpr float kEntryTime = 1;
    static constexpr float kShortOfTarget = 10;
    static constexpr float kPastTarget = 15;
    static constexpr float kPassSpeed = 5;
    static constexpr float kExitTime = 1;
    static constexpr float kShotInterval = 0.2f;
    static constexpr float kAimReach = 50;

    std::vector<Engine::Transform*> trGunLefts, trGunRights;
    Engine::AnimationCurve curveMoveOut = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    glm::vec3 targetpos{0};
    glm::vec3 camUp{0, 1, 0};
    bool isMoveFromSideLeft = false;

    // Gathers the guns of "gun left" and "gun right" and their muzzles; a template without them
    // fails here.
    void GetObjectComponents();
    void StartMove(const glm::vec3& hitPos, const glm::vec3& campos, const glm::vec3& _camUp);
    void GunLookatAtTarget(Engine::Transform* trgun);
    Engine::Routine ieGunAttack(Engine::Transform* trGun, Engine::Transform* firePoint);

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void StartFiring(float s, const glm::vec3& side);
    void KillGunTweens();
    // The muzzle of each gun, in the same order as the guns.
    std::vector<Engine::Transform*> firePointLefts_, firePointRights_;
};
