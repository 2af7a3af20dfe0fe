#pragma once
#include <vector>

namespace Engine {
class Transform;
} // namespace Engine

namespace CitySmash {

// The model parts a weapon gathers at creation.
class WeaponParts {
public:
    // Appends every active descendant of `root`, depth first.
    static void CollectActive(Engine::Transform* root, std::vector<Engine::Transform*>& out);
};

} // namespace CitySmash
