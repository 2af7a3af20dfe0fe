#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Scene/Behaviour.h"

class b2Body;

namespace Engine {

class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// A 2-D rigid body for the colliders on its object and below. Dynamic bodies fall and collide,
// kinematic ones move by their velocity, static ones stay where their transform puts them.
// After each step a moving body writes its position (z kept) and z rotation back to the
// transform; transform writes by code reach the body before the next step and any query.
// Deactivation takes the body out of the world and keeps its velocity.
class Rigidbody2D final : public Behaviour {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    float mass() const { return mass_; }
    // Refuses a mass that is not a finite number above 0.
    void SetMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // World units per second.
    glm::vec2 velocity() const;
    void SetVelocity(glm::vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // The body's pose as the world last saw it.
    glm::vec2 position() const;
    float rotation() const;  // degrees
    bool IsAwake() const;

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2DWorld;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    // Kept while the body is not in the world (engine units, radians).
    glm::vec2 velocity_{0, 0};
    float angularVelocity_ = 0;

    // World state, owned by Physics2DWorld.
    b2Body* body_ = nullptr;
    int worldIndex_ = -1;
    bool pending_ = false;
    uint64_t seenChange_ = ~0ull;
    std::vector<Collider2D*> colliders_;
};

} // namespace Engine
