#pragma once
#include <functional>

#include <glm/vec3.hpp>

namespace Engine {
class Transform;
} // namespace Engine

namespace CitySmash {

// The straight horizontal pass the bomber and the helicopter fly over the map centre and the
// tapped point, 80 units out on each side.
class WeaponPass {
public:
    static constexpr float kHalfLength = 80;

    // The horizontal unit direction from the map centre to the target; +x when the target lies
    // over the centre, so that the pass always has a heading.
    static glm::vec3 Heading(const glm::vec3& target);
    static glm::vec3 Start(const glm::vec3& target, float height) { return -kHalfLength * Heading(target) + glm::vec3(0, height, 0); }
    static glm::vec3 End(const glm::vec3& target, float height) { return kHalfLength * Heading(target) + glm::vec3(0, height, 0); }
    // Kills the transform's tweens, clears its rotation, puts it at the start and flies it to
    // the end at `speed`, facing ahead; `done` runs when it arrives.
    static void Fly(Engine::Transform& tr, const glm::vec3& target, float height, float speed, std::function<void()> done);
    // The distance from `p` to the target in x and z only.
    static float HorizontalDistance(const glm::vec3& p, const glm::vec3& target);
};

} // namespace CitySmash
