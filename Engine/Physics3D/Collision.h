#pragma once
#include <span>

#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch, seen from the receiving side: the normal points from
// the other collider toward this one.
struct ContactPoint {
    glm::vec3 point{0, 0, 0};
    glm::vec3 normal{0, 0, 0};
    float separation = 0;  // negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision report tells its receiver about the other side. Pointers are null when that
// side no longer exists (an exit sent because it was destroyed).
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the body it is attached to (null when static)
    GameObject* gameObject = nullptr;  // the body's object, or the collider's own when static
    glm::vec3 impulse{0, 0, 0};        // total impulse the step applied between the two
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

} // namespace Engine
