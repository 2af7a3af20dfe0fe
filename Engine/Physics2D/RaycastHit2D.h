#pragma once
#include <glm/vec2.hpp>

#include "Engine/Physics2D/Collider2DRef.h"

namespace Engine {

class Transform;

// The first collider a ray or point probe met. A probe that starts inside a collider hits it at
// distance 0 with the normal against the direction.
struct RaycastHit2D {
    Collider2DRef collider;
    glm::vec2 point{0, 0};
    glm::vec2 normal{0, 0};
    float distance = 0;
    float fraction = 0;

    explicit operator bool() const { return static_cast<bool>(collider); }
    // The object carrying the hit collider's body (its own object when static).
    GameObject* gameObject() const { return collider.gameObject(); }
    Rigidbody2D* rigidbody() const { return collider.attachedRigidbody(); }
    Transform* transform() const;
};

} // namespace Engine
