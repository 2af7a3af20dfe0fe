#pragma once
#include <glm/vec3.hpp>

namespace Engine {
class GameObject;
class Rigidbody;
class Transform;
} // namespace Engine

namespace CitySmash {

// What the city's flying projectiles share: the straight launch toward a point and the box
// outside which a projectile that met nothing is given back to the pool instead of flying on.
class ProjectileFlight {
public:
    // Closer than this to its target a projectile gets no direction and stays where it is.
    static constexpr float kMinDistance = 0.00001f;
    // A projectile below this height or farther than kHalfWidth from the map centre in x or z,
    // or above kTop, has left the city for good.
    static constexpr float kBottom = -25;
    static constexpr float kHalfWidth = 150;
    static constexpr float kTop = 250;

    // Weapons, bombs and bullets never meet one another ("Weapon" and "Bullet" layers), so a
    // bomb never bursts on its own bomber.
    static void KeepWeaponLayersApart();
    // Unit vector from `from` to `to`; zero when the two are closer than kMinDistance.
    static glm::vec3 Direction(const glm::vec3& from, const glm::vec3& to);
    // Turns the transform's forward axis toward the target, stops any spin and sets the body's
    // velocity to forward x speed (zero when already at the target).
    static void Launch(Engine::Transform& tr, Engine::Rigidbody* body, const glm::vec3& target, float speed);
    static bool OutOfBounds(const glm::vec3& p);
    // Returns the object to the pool when it has left the bounds; true when it did.
    static bool ReturnWhenLost(Engine::GameObject& object);
};

} // namespace CitySmash
