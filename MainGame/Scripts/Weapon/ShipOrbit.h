#pragma once
#include <glm/vec3.hpp>

#include "Engine/Scene/Routine.h"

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
    // Turns the ship once a frame by `degreesPerFrame` about `axis`, counting `*lifetime` down by
    // the frame time, while it stays at or above 0.
    static Engine::Routine ieOrbit(Engine::Transform* t, glm::vec3 axis, float degreesPerFrame, float* lifetime);
    // Moves out to 140 from the centre in 3 s, ease in sine, then returns the ship to its pool.
    static void Depart(Engine::Transform* t, Engine::GameObject* ship);
};
