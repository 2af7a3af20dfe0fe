#pragma once
#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

// The steps the orbiting gunships share: they come down the tap's line facing the planet's
// centre, circle the centre about a drawn axis, and leave outward to their pool.
class ShipOrbit {
public:
    static constexpr float kDepartRadius = 140;
    static constexpr float kDepartTime = 3;

    // Turns the ship's forward axis toward the centre along the line through `targetPos`.
    static void FaceCentre(Engine::Transform* t, const glm::vec3& targetPos);
    // The point `radius` from the centre on the line through the ship (the centre when the ship
    // stands on it).
    static glm::vec3 AtRadius(const Engine::Transform* t, float radius);
    // Turns the ship about `axis` through the centre, facing and all. An axis too short to give
    // a direction turns nothing.
    static void Turn(Engine::Transform* t, const glm::vec3& axis, float degrees);
    // Moves out to 140 from the centre in 3 s, ease in sine, then returns the ship to its pool.
    static void Depart(Engine::Transform* t, Engine::GameObject* ship);
};
