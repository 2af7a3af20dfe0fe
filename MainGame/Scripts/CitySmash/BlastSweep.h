#pragma once
#include <functional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Physics3D/ForceMode.h"
#include "Engine/Scene/Object.h"

namespace Engine {
class Collider;
class GameObject;
} // namespace Engine

namespace CitySmash {

// The explosion push an area attack gives one rigid body, around the attack's centre.
struct ExplosionPush {
    float force = 0;
    float radius = 0;
    float upwardsModifier = 0;
    Engine::ForceMode mode = Engine::ForceMode::Force;
};

// The area effect several weapons apply around a point: every collider of the "debris" layer
// within the radius gets what the weapon's row gives its kind.
class BlastSweep {
public:
    // The weapon's rule for a building piece. Given the collider's object, the collider and the
    // distance from the centre to the collider's closest point; returns true when the object is
    // a building piece (it has been dealt with, the sweep goes on with the next collider) and
    // false to let the object's tag decide.
    using PieceRule = std::function<bool(Engine::GameObject& object, Engine::Collider& collider, float distance)>;

    struct Row {
        PieceRule piece;
        // "debris" bodies; they also catch fire with `debrisFireChance` in 100.
        ExplosionPush debris;
        ExplosionPush cube;
        // Whether "cube" bodies are pushed at all.
        bool pushCube = true;
        // The car (found on the collider's object or above it) blows up and its body is pushed;
        // a car collider with no car or no body is left alone, and so is an animal collider
        // whose object carries no animal.
        ExplosionPush car;
        ExplosionPush animal;
        int debrisFireChance = 9;

        // One push for every kind.
        static Row Uniform(PieceRule piece, const ExplosionPush& push) {
            Row row;
            row.piece = std::move(piece);
            row.debris = row.cube = row.car = row.animal = push;
            return row;
        }
    };

    // Every collider of the "debris" layer overlapping the sphere, in the order the physics
    // query gives them (nearest first); `out` is reused. Returns the count.
    static int Collect(const glm::vec3& centre, float radius, std::vector<Engine::ObjectRef<Engine::Collider>>& out);
    // Applies the row to the first `count` colliders, skipping those destroyed or deactivated
    // since they were collected.
    static void Apply(const glm::vec3& centre, const std::vector<Engine::ObjectRef<Engine::Collider>>& colliders,
                      int count, const Row& row, Engine::RandomSource& random);
    // Collect, then apply.
    static void Run(const glm::vec3& centre, float radius, const Row& row, Engine::RandomSource& random);
};

} // namespace CitySmash
