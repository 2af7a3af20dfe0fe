#pragma once
#include <glm/vec3.hpp>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0, 0, 0};
    glm::vec3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The body's object, or the collider's own when it has no body.
    GameObject* gameObject = nullptr;
    Transform* transform() const;
};

} // namespace Engine
