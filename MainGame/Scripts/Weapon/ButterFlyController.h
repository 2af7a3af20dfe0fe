#pragma once
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class Animator;
class PathTween;
class Transform;
} // namespace Engine

// The butterfly: glides down to a point between its spawn point and the tapped point, drops
// pollen from its wings there (from its attack animation), and climbs away to its pool.
class ButterFlyController : public BaseWeaponController {
public:
    static constexpr float kFlight = 8;
    static constexpr float kAttackRange = 3;

    Engine::Animator* m_animator = nullptr;
    Engine::Transform* trPointAttackLeft = nullptr;
    Engine::Transform* trPointAttackRight = nullptr;
    std::string AnimKey_Glide = "Gilde";
    std::string AnimKey_Attack = "Attack";
    bool isAttack = false;
    Engine::Transform* pointDirectionBullet = nullptr;
    glm::vec3 targetPosAttack{0};

    void StartMoving(const glm::vec3& _targetPos);
    // Called by the attack animation.
    void StartAttack();
    void GetObjectComponents();
    static void RegisterEvents();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void CheckAttack();
    // The camera rig's horizontal axis (world x without the planet mode's camera).
    static glm::vec3 RigRight();
    std::weak_ptr<Engine::PathTween> path_;
    // The fraction of the path at the attack point, found on the path's first update.
    float attackFraction_ = -1;
};
