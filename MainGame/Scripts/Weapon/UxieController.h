#pragma once
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "Engine/Resources/AnimationCurve.h"
#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class Animator;
class GameObject;
class Transform;
} // namespace Engine

// The Pixie: flies in over the tapped point with a spinning, pulsing ring of shots, hovers,
// and on its attack animation sends one shot per ring slot at the planet's centre, then turns
// about and leaves for its pool.
class UxieController : public BaseWeaponController {
public:
    static constexpr float kHover = 2;
    static constexpr float kShotGap = 0.3f;
    static constexpr float kPauseAfterFiring = 2;
    static constexpr float kTurnAbout = 2;
    static constexpr float kLeaveDistance = 140;
    static constexpr float kLeaveSpeed = 12;
    static constexpr float kApproach = 5;

    Engine::Transform* trContainBullet = nullptr;
    Engine::AnimationCurve curveScale = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve curveMoveIn = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::AnimationCurve curveMoveOut = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float rotateSpeed = 90;
    std::shared_ptr<Engine::GameObject> bulletPrefab;
    Engine::Animator* m_animator = nullptr;
    std::string key_anim_idle = "Idle";
    std::string key_anim_attack = "Attack";

    void StartMoving(const glm::vec3& _targetPos);
    void StartRotateBullet();
    void StartAttack();
    // Called by the attack animation.
    void SpawnBullets();
    void GetObjectComponents();
    void VisitFields(Engine::FieldVisitor& v) override;
    static void RegisterEvents();

    // The hover before the attack, from the end of the approach until the attack plays.
    const Engine::Coroutine& pendingAttack() const { return corouAttack_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine ieSpawnBullets();
    Engine::Transform* Model() const;
    void StopPendingAttack();
    Engine::Coroutine corouAttack_;
};
