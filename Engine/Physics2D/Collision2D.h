#pragma once
#include <glm/vec2.hpp>

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    glm::vec2 point{0, 0};
    // Points from the other side into the receiver.
    glm::vec2 normal{0, 0};
    float separation = 0;
};

// What a collision callback receives, from the receiver's side: the other side's collider
// (with its own object and tag), its rigid body, and the object carrying that body (the
// collider's own object when it has none) — "the other" of a contact rule is `gameObject`.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;  // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;
    // Velocity of the other side relative to the receiver when the contact began.
    glm::vec2 relativeVelocity{0, 0};
    int contactCount = 0;
    ContactPoint2D contacts[2];

    const ContactPoint2D& GetContact(int index) const { return contacts[index < 0 ? 0 : index > 1 ? 1 : index]; }
    Transform* transform() const;
};

} // namespace Engine
