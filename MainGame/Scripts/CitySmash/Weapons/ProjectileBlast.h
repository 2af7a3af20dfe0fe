#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Scene/Object.h"
#include "MainGame/Scripts/CitySmash/BlastSweep.h"

namespace Engine {
class Collider;
class GameObject;
} // namespace Engine

namespace CitySmash {

// The blasts of the city's bombs, rocket and meteor: their sweep rows, the ground carve and
// the explosion effect.
class ProjectileBlast {
public:
    // Height above which the nuclear bomb's crater is the deeper one.
    static constexpr float kNuclearHighBurst = 10;
    // A meteor leaves pieces this far above its centre or more alone.
    static constexpr float kMeteorReachUp = 5;

    // A bomb's or rocket's damage to a piece whose nearest point is `d` from the centre.
    static float PieceDamage(float damage, float d, float radius) {
        return radius > 0 ? damage - 30 * d / radius : damage;
    }
    // Bomb and rocket: pieces get `damage - 30 x d / radius`, everything else one push.
    static BlastSweep::Row Bomb(float damage, float radius, const glm::vec3& centre);
    static BlastSweep::Row Nuclear(float damage, float radius, const glm::vec3& centre);
    static BlastSweep::Row Meteor(float damage, float radius, const glm::vec3& centre);
    // The compression of the nuclear crater at a burst height.
    static float NuclearCompression(float height) { return height > kNuclearHighBurst ? 0.5f : 0.22f; }

    // The burst of a bomb or rocket: carve the ground, show the effect, collect what the blast
    // reaches, return `self` to the pool, then sweep what was collected.
    static void Burst(Engine::GameObject& self, float carveRadius, float carveCompress,
                      const std::shared_ptr<Engine::GameObject>& effect, float radius, const BlastSweep::Row& row);
    // Carves the city ground at `at` when the city is running.
    static void Carve(const glm::vec3& at, float radius, float compress);
    // Spawns an effect template from the pool, unrotated, when there is one.
    static void Effect(const std::shared_ptr<Engine::GameObject>& effect, const glm::vec3& at);
};

} // namespace CitySmash
