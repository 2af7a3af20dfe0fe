#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Rigidbody;
class Transform;
} // namespace Engine

namespace CitySmash {

// A traffic car: it drives straight ahead along its right axis, looks ahead for debris and
// wraps round at the edges of the manager's car range; a hit stops it for good, until the
// city restarts.
class BaseCarController : public Engine::Behaviour {
public:
    static constexpr float kStepSeconds = 0.15f;
    static constexpr float kLookRadius = 0.2f;
    static constexpr float kLookFrom = 0.2f;
    static constexpr float kLookTo = 3;

    float speed = 4;
    Engine::Rigidbody* m_rigibody = nullptr;
    glm::vec3 defDirectionMove{1, 0.1f, 0};
    glm::vec3 defWorldPos{0};
    glm::quat defWorldRot{1, 0, 0, 0};
    Engine::Coroutine corouMove;
    bool isStoped = false;
    // The nose, whose right axis points ahead; and the empty child that takes the car's fire.
    Engine::Transform* trPointRaycast = nullptr;
    Engine::Transform* trFirePoint = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void VisitFields(Engine::FieldVisitor& v) override;

    void StartMove();
    // Stops the car until the restart; with `isFire` it burns at its fire point.
    void StopCar(bool isFire);
    // Stops it burning and sets off the car explosion effect, once.
    void Explosion();
    // The restart broadcast's handler: back to the start pose, driving.
    void ResetState();

    // The wrap-round box the car drives in: the manager's; false without a manager.
    static bool MoveRange(glm::vec3& minRange, glm::vec3& maxRange);
    // Where a car at `p` reappears when it has left the box, testing in order x above, x below,
    // z below, z above (the first that holds); false while it is inside.
    static bool WrapTarget(const glm::vec3& p, const glm::vec3& minRange, const glm::vec3& maxRange,
                           const glm::vec3& start, glm::vec3& to);

private:
    void RecordStart();
    Engine::Routine ieMoving();
    // One look-ahead, velocity and wrap.
    void DriveStep();

    bool recorded_ = false;
};

} // namespace CitySmash
