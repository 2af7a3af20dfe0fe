#pragma once
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {
class GameObject;
}

// A press drops a meteor from the pool high above the debris or ground it points at, flying
// down to the point hit.
class TestExplosionImpact : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::GameObject> rocketPrefab;  // carries a FlyToTarget component
    std::shared_ptr<Engine::GameObject> nuclearBomb;   // not used
    Engine::RaycastHit hitResult;

    static constexpr float kBackOff = 30, kRayLength = 100, kDropHeight = 65, kScatter = 10;

    // The meteor launched for a press at the screen point; null when the ray meets nothing, or
    // (logged) without a camera, a template or a flight on it.
    Engine::GameObject* PressAt(const glm::vec3& screenPoint);

    void Update() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};
