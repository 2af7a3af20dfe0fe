#pragma once
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
}

// The 3-D physics side of the authoring tools, kept apart from the drawing side: the two layers
// each define a box type of the same name, so no file may include both.
class PhysicsPieceUltil {
public:
    // The world half-size and centre of the object's first collider; none without one.
    struct ColliderBox {
        glm::vec3 center, extents;
    };
    static std::optional<ColliderBox> ColliderBounds(const Engine::GameObject* go);
    static bool HasBoxCollider(const Engine::GameObject* go);
    // What the object carries of physics, for reports and checks on the drawing side.
    struct Parts {
        int boxColliders = 0, meshColliders = 0, bodies = 0;
        glm::vec3 boxSize{0}, boxCenter{0};  // of the first box collider
        bool meshConvex = false;             // of the first mesh collider
        float mass = 0, drag = 0, angularDrag = 0;
    };
    static Parts Describe(const Engine::GameObject* go);
    static void AddBoxCollider(Engine::GameObject* go, const glm::vec3& size, const glm::vec3& center);
    // Destroys the object's box colliders at once.
    static void RemoveBoxColliders(Engine::GameObject* go);
    // A convex mesh collider of the triangles (unless it has a mesh collider already) and a
    // rigid body (its own or a new one) with the mass and dampings. False (logged, nothing
    // added) when the triangles are refused.
    static bool MakeLoosePiece(Engine::GameObject* go, const std::vector<glm::vec3>& vertices,
                               const std::vector<int>& triangles, float mass, float drag, float angularDrag);
    // The object whose collider a ray of `length` from `origin` along `direction` hits first;
    // null when none.
    static Engine::GameObject* RayHit(const glm::vec3& origin, const glm::vec3& direction, float length);
    // Whether every ray hits a collider.
    static bool AllRaysHit(const glm::vec3& origin, std::span<const glm::vec3> directions, float length);
};
