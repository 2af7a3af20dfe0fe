#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Resources/AnimationCurve.h"
#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"

namespace Engine {
class Animator;
class Transform;
} // namespace Engine

class MySpawnParticle;

namespace CitySmash {

// The fire dragon: it flies in from the far side of the map, hovers near the tapped point
// breathing fire twice, and flies out again.
class FireDragonController : public BaseWeaponController {
public:
    static constexpr float kApproachDistance = 70;
    static constexpr float kStopShort = 15;
    static constexpr float kLeaveRadius = 50;
    static constexpr float kBreathHold = 6;

    Engine::AnimationCurve cuverMove;
    float speed = 12;
    float heghtFlying = 30;
    Engine::Animator* m_animator = nullptr;
    bool isStartAttack = false;
    int cntMoveRandom = 1;
    MySpawnParticle* flameParticle = nullptr;
    Engine::Transform* trContainTails = nullptr;
    std::vector<Engine::Transform*> trTails;
    std::vector<glm::vec3> tailsLocalPos;
    std::vector<glm::quat> tailsLocalRot;

    void StartAt(const glm::vec3& target) override { Apear(target); }
    void Apear(const glm::vec3& _targetPos);
    void EndAnimFlyEvent();
    void PlayParticle();
    void StopParticle();
    void VisitFields(Engine::FieldVisitor& v) override;

    // Where the approach ends for a target: short of it, at the flight height.
    static glm::vec3 ApproachEnd(const glm::vec3& target, const glm::vec3& from, float height);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void MoveRandom(float delay);
    void MoveOut(float delay);
    void Fly(std::vector<glm::vec3> path, float speedScale, float delay, std::function<void()> done);
    glm::vec3 Jitter(float range) const;
};

} // namespace CitySmash
