#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Transform;
} // namespace Engine

// A model part that trails behind fast motion: its forward axis leans toward the way the
// followed part moves, and it settles back to its rest rotation.
class DampTail : public Engine::Behaviour {
public:
    static constexpr float kSettle = 0.05f;

    Engine::Transform* targetChild = nullptr;
    float dampWeight = 0.5f;
    glm::vec3 lastPosChild{0};
    glm::vec3 deltaPos{0};
    glm::quat rotChildDefalt{1, 0, 0, 0};

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;
};
