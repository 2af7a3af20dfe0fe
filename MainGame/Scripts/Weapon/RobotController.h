#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "Engine/Resources/AnimationCurve.h"
#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class Animator;
class Transform;
} // namespace Engine

// The walker robot: lands on the planet, hops about its face firing bursts of small bullets
// from its side guns and rockets from its middle gun, and after `timeMoveAndAttack` seconds
// turns away and leaves for its pool.
class RobotController : public BaseWeaponController {
public:
    static constexpr float kLanding = 4;
    static constexpr float kLandedDistance = 55;
    static constexpr float kTurn = 0.5f;
    static constexpr float kFirstShot = 3;
    static constexpr float kShotGap = 0.1f;
    static constexpr float kLeave = 5;
    static constexpr float kLeaveDistance = 140;
    static constexpr float timeRotateLeg = 0.5f;

    Engine::AnimationCurve curveMove = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float timeMoveAndAttack = 20;
    Engine::Transform* trLeg1 = nullptr;
    Engine::Transform* trLeg2 = nullptr;
    float durationMoveRandom = 3;
    Engine::Transform* pointGunLeft = nullptr;
    Engine::Transform* pointGunRight = nullptr;
    Engine::Transform* pointGunMid = nullptr;
    Engine::Animator* m_animator = nullptr;
    std::string KeyAnim_GunLeftAttack = "Robot_Gun_Left_Attack";
    std::string KeyAnim_GunRightAttack = "Robot_Gun_Right_Attack";
    std::string KeyAnim_GunMidAttack = "Robot_Gun_Mid_Attack";
    std::string KeyAnim_Idle = "Idle";
    Engine::Coroutine corouSpawnBullet;

    void Apear(const glm::vec3& targetPos);
    void MoveRandom();
    void GetObjectComponents();
    void VisitFields(Engine::FieldVisitor& v) override;

    bool landed() const { return landed_; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Routine ieSpawnBullet();
    Engine::Routine ieDelayMoveOut();
    void Play(const std::string& state);
    bool landed_ = false;
};
