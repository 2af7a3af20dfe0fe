#pragma once
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "MainGame/Scripts/Manager/PrefabName.h"

namespace Engine {
class Collider;
class GameObject;
} // namespace Engine

// Shared steps of the planet's weapons, bullets and effects.
class WeaponUltil {
public:
    // Beyond every flight path of the mode: a projectile this far from the planet's centre has
    // missed and returns to its pool.
    static constexpr float kLostDistance = 400;

    static bool IsLost(const glm::vec3& position);
    // When the collider is tagged "Shield", hands the damage to the weapon on its object or the
    // nearest ancestor with one (nothing when there is none) and returns true: the caller digs
    // nothing. A missing collider is no shield.
    static bool HitShield(const Engine::Collider* collider, float damage);
    // The rotation whose backward axis points along the position vector, away from the
    // planet's centre (identity at the centre).
    static glm::quat FacingAwayFromCentre(const glm::vec3& position);
    // A uniform point of the unit ball.
    static glm::vec3 InsideUnitSphere();
    // A uniform point of the unit ball, drawn again while it is too short to give a direction.
    static glm::vec3 RandomDirection();
    // The direction from `from` to `to`, zero when the two are within 0.00001.
    static glm::vec3 DirectionTo(const glm::vec3& from, const glm::vec3& to);
    // A pooled copy of a template; none (logged) when there is no template.
    static Engine::GameObject* Spawn(const std::shared_ptr<Engine::GameObject>& prefab, const glm::vec3& pos,
                                     const glm::quat& rot, const std::string& what);
    // A pooled copy of a registered template; none (logged) without the shell's registry.
    static Engine::GameObject* Spawn(PrefabName name, const glm::vec3& pos, const glm::quat& rot);
    // Returns the object to its pool (nothing when it is already there).
    static void Despawn(Engine::GameObject* obj);
};
