#pragma once
#include <glm/vec2.hpp>

#include "Engine/Scene/Behaviour.h"

namespace Engine {
class Rigidbody2D;
}

// A 2-D body that carries its own velocity: a fixed fall per frame, and every contact sends it
// away from the contact point 0.1 slower (toward it once it is slower than 0.1).
class Test2DPhysisc : public Engine::Behaviour {
public:
    Engine::Rigidbody2D* m_rigibody2d = nullptr;  // the object's own, found at creation
    glm::vec2 currentVelocity{0, 0};
    glm::vec2 deltaVeclocityGravity{0, -0.02f};  // added every frame, not scaled by the frame time

    static constexpr float kSpeedLostPerContact = 0.1f;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void VisitFields(Engine::FieldVisitor& v) override;
};
