#pragma once
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Core/Random.h"
#include "MainGame/Scripts/CitySmash/WeaponCitySmash.h"

namespace CitySmash {

// Where a tap sends each city weapon.
class WeaponDispatch {
public:
    enum class Kind {
        Template,    // taken from the pool at the spawn pose
        EarthQuake,  // shakes the camera
        Thunder,     // strikes the tapped point
    };
    // How a weapon's spawn position follows from the tapped point H.
    enum class Place {
        AboveScattered,  // H + (0, height, 0) + spread × (u.x, 0, u.y), u a unit direction
        AroundOrigin,    // spread × d + (0, height, 0), d a horizontal unit direction
        AroundOriginRandomHeight,  // the same with the height drawn from [height, heightMax]
        Ground,          // (H.x, 0, H.z)
        Corner,          // (±spread, height, ±spread), each sign an even draw
        Above,           // H + (0, height, 0)
        TowardCamera,    // H above `height`, else where the line from H to the camera reaches it
        None,
    };
    struct Row {
        WeaponCitySmash weapon;
        Kind kind;
        Place place;
        float height;
        float spread;
        float heightMax;
        glm::vec3 euler;     // rotation in Euler degrees
        bool hasStartCall;   // whether the spawned weapon gets the tapped point
    };
    struct Pose {
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
    };

    // One row per weapon but None, in value order.
    static std::span<const Row> Table();
    // The row of a weapon, or none (None).
    static const Row* Find(WeaponCitySmash weapon);
    // The spawn pose of a weapon with a template tapped at `tapped`, with the camera at
    // `camera`; draws from `random` as the row needs. Weapons without a template give H.
    static Pose SpawnRule(WeaponCitySmash weapon, const glm::vec3& tapped, const glm::vec3& camera,
                          Engine::RandomSource& random);
};

} // namespace CitySmash
