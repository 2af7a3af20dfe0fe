#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Resources/AnimationCurve.h"
#include "Engine/Scene/Object.h"
#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

namespace Engine {
class Animator;
class GameObject;
class IKRig;
class Transform;
} // namespace Engine

// A dragon with a segmented body that dives in from outside the planet, wanders over a sphere
// around it, plays its attack animation every few seconds and leaves for its pool. It digs
// nothing. No spawner or button starts it: whatever holds one calls StartMove or
// StartMoveAllSegments.
class TwinDragonController : public BaseWeaponController {
public:
    static constexpr float kStartDistance = 40;
    static constexpr float kWanderRadius = 11.5f;
    static constexpr float kExitDistance = 35;
    // Legs are cut into steps of about this length.
    static constexpr float kStepLength = 1.8f;
    static constexpr float kJitter = 0.7f;
    static constexpr float kMinFirstLeg = 3;
    // The first wander point is drawn again while it lies too near the entry, at most this often.
    static constexpr int kMaxFirstLegDraws = 100;
    static constexpr float kSpeed = 3;
    static constexpr float kSegmentsStartDistance = 45;
    static constexpr float kSegmentsRadius = 11;
    static constexpr int kSegmentsLegs = 7;

    Engine::Transform* trContainBody = nullptr;
    std::vector<Engine::Transform*> trBodys;
    Engine::Transform* containHead = nullptr;
    std::vector<glm::vec3> wayPoints;
    Engine::Coroutine corouLaserHeadLeft;
    Engine::Coroutine corouLaserHeadRight;
    Engine::Animator* m_animator = nullptr;
    Engine::AnimationCurve cuverMove = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    std::string AnimKey_Attack = "TwinDragon_Attack_1";

    void StartMove(const glm::vec3& pointStart);
    void StartMoveAllSegments();
    void StopLaserHeadLeft();
    void StopLaserHeadRight();
    void GetObjectComponents();
    void VisitFields(Engine::FieldVisitor& v) override;

    bool bodyDetached() const { return bodyDetached_; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Routine ieFrequence();
    Engine::IKRig& Rig();
    // Puts a detached body back under the dragon with its own pose and stops its segments.
    void AttachBody();
    void FollowPath(Engine::Transform* t);

    Engine::IKRig* rig_ = nullptr;
    bool bodyDetached_ = false;
    // The body outlives the dragon while detached: a scene unload may take it first.
    Engine::ObjectRef<Engine::GameObject> body_;
    Engine::Transform* bodyParent_ = nullptr;
    int bodySibling_ = 0;
    glm::vec3 bodyPosition_{0};
    glm::quat bodyRotation_{1, 0, 0, 0};
    glm::vec3 bodyScale_{1};
};
