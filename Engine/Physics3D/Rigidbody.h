#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/ForceMode.h"
#include "Engine/Scene/Behaviour.h"

class btRigidBody;
class btCompoundShape;
class btEmptyShape;

namespace Engine {

// Axes held still, in world space.
enum RigidbodyConstraints : uint32_t {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// A moving body. Its colliders are those on its object and its children that have no nearer
// body; it turns about its object's origin. Dynamic bodies move under forces and contacts and
// write their pose back to the transform after each step; a pose written by code teleports them
// (velocity kept). Kinematic bodies follow their transform, pushing with the implied velocity.
class Rigidbody final : public Behaviour {
public:
    static constexpr float kDefaultMaxAngularVelocity = 7;

    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    // A kinematic body moved by code (a tween, a path) also meets static colliders: its touches
    // with them are reported as collisions, contact points included; neither side is pushed.
    bool kinematicStaticContacts() const { return kinematicStaticContacts_; }
    void SetKinematicStaticContacts(bool on);
    uint32_t constraints() const { return constraints_; }
    void SetConstraints(uint32_t constraints);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);

    glm::vec3 velocity() const;
    // Frozen axes stay at zero.
    void SetVelocity(const glm::vec3& v);
    // Radians per second, capped at maxAngularVelocity.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    // The body's pose as the simulation last left it.
    glm::vec3 position() const;
    bool IsSleeping() const;
    void WakeUp();

    // Added forces take effect at the next fixed step, once, then clear.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);
    // A push away from `centre`, applied at the point p of the body's colliders nearest the
    // centre: none when radius > 0 and p is farther than radius; else scaled by
    // 1 - |p - centre| / radius (1 when radius is 0), along unit(p - (centre - (0, upward, 0))),
    // and none when that direction is zero.
    void AddExplosionForce(float force, const glm::vec3& centre, float radius, float upward = 0,
                           ForceMode mode = ForceMode::Force);

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld3D;
    friend class Physics;

    void ApplyFactors();
    glm::vec3 FreezeLinear(glm::vec3 v) const;
    glm::vec3 FreezeAngular(glm::vec3 w) const;
    glm::vec3 CapAngular(glm::vec3 w) const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool kinematicStaticContacts_ = false;
    uint32_t constraints_ = RigidbodyConstraintsNone;
    float maxAngularVelocity_ = kDefaultMaxAngularVelocity;

    // Forces waiting for the next step, by mode (linear, then moments about the body's origin).
    struct Pending {
        glm::vec3 force{0}, acceleration{0}, impulse{0}, velocityChange{0};
        bool any = false;
        void Add(const glm::vec3& v, ForceMode mode);
    };
    Pending linear_, angular_;

    // --- Kept by PhysicsWorld3D ---
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btEmptyShape> empty_;
    bool usesCompound_ = false;
    bool registered_ = false;
    bool inWorld_ = false;
    bool dirty_ = true;  // compound, mass or flags to rebuild
    int listIndex_ = -1;
    uint64_t seenChange_ = ~0ull;
    uint32_t gravitySerial_ = 0;
    uint32_t quietStep_ = 0;  // the world's step count when it was found asleep before stepping
    std::vector<Collider*> solid_;     // compound children, in order
    std::vector<Collider*> triggers_;  // triggers that move with it
    PhysicsOwner owner_;
};

} // namespace Engine
