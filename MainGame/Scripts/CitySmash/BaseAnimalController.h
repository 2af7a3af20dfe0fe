#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Animator;
class Rigidbody;
} // namespace Engine

namespace CitySmash {

// A farm animal standing in its pen and playing idle animations; a weapon kills it (its
// animator stops) until the city restarts.
class BaseAnimalController : public Engine::Behaviour {
public:
    glm::vec3 defWorldPos{0};
    glm::quat defRotation{1, 0, 0, 0};
    Engine::Rigidbody* m_rigibody = nullptr;
    Engine::Animator* m_animator = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void Died();
    bool isDead() const;
    // The restart broadcast's handler: back to the start pose, alive, idling again.
    virtual void ResetState();

protected:
    // The animal's own idle loop; none in the base.
    virtual Engine::Routine ieIdle();
    void StartIdle();
    void Trigger(const char* name);

private:
    void RecordStart();
};

} // namespace CitySmash
