#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"

namespace Engine {
class Animator;
class Rigidbody;
} // namespace Engine

namespace CitySmash {

// The rhino: it charges across the map at the tapped point, rams buildings (backing off after
// each blow) and leaves once its blows are used up.
class RhinoController : public BaseWeaponController {
public:
    static constexpr float kSpawnDistance = 50;
    static constexpr float kLifeSeconds = 30;
    static constexpr float kLeaveSeconds = 15;
    static constexpr float kBlowForce = 400;
    static constexpr float kBlowRadius = 5;

    std::string AnimKey_Idle = "Idle";
    std::string AnimKey_Run = "Run";
    std::string AnimKey_Attack = "Attack";
    std::string AnimKey_TakeDamage = "TakeDamage";
    std::string AnimKey_WalkBack = "WalkBack";

    Engine::Animator* m_animator = nullptr;
    Engine::Rigidbody* m_rigibody = nullptr;
    glm::vec3 targetPos{0};
    bool isStop = false;
    int maxAttack = 3;
    int cntAttack = 0;
    bool isMoveOut = false;
    float speedRun = 8;

    void StartAt(const glm::vec3& target) override { StartRun(target); }
    void StartRun(const glm::vec3& _targetpos);
    void VisitFields(Engine::FieldVisitor& v) override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

    // Where the charge starts for a target, and the way it runs from there (never zero).
    static glm::vec3 SpawnPoint(const glm::vec3& target, const glm::vec3& current);
    static glm::vec3 RunDirection(const glm::vec3& from, const glm::vec3& target);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine ieRun();
    void Play(const std::string& state, int layer);
    void ZeroVelocities();
};

} // namespace CitySmash
