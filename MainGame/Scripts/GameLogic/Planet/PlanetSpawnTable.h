#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "MainGame/Scripts/Weapon/WeaponType.h"

namespace Engine {
class GameObject;
}

class PlanetDraws;
class PrefabsMgr;

// One tap that fires a weapon: where it hit the planet and where the camera's spawn point is.
struct PlanetShot {
    WeaponType weapon = WeaponType::None;
    glm::vec3 hit{0};                 // the ray's hit point on the planet
    glm::vec3 spawnPoint{0};          // world position of the spawn point under the camera
    glm::quat spawnRotation{1, 0, 0, 0};
    glm::vec3 spawnUp{0, 1, 0};       // the spawn point's up axis
};

// One object a shot spawns, with what its start call needs.
struct PlanetWeaponSpawn {
    std::shared_ptr<Engine::GameObject> prefab; // none when its template failed to load
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    // The start call's target: the hit for most weapons; BigRocket also turns its forward axis
    // toward it before the call; SmallRocket hit + 3 * ball; WarShip1 and ButterFly halfway
    // between hit and spawn point; MeteoriteShower hit + 11 * ball; Octopus 53 * u.
    glm::vec3 target{0};
    // SmallRocket: its lateral offset (c.x, c.y, 0); Mothership: the spawn point.
    glm::vec3 offset{0};
    // Mothership: the spawn point's up axis.
    glm::vec3 up{0, 1, 0};
};

// The planet's spawn table: which templates a weapon spawns, where and how turned, and the start
// call each weapon's controller registers for itself.
class PlanetSpawnTable {
public:
    // Called on each spawned object (placed and active) of a shot.
    using StartCall = std::function<void(Engine::GameObject& spawned, const PlanetWeaponSpawn& spawn, const PlanetShot& shot)>;

    // The objects of one shot, drawing from `draws` in the table's order. Empty for None.
    static std::vector<PlanetWeaponSpawn> Plan(const PlanetShot& shot, PrefabsMgr& prefabs, PlanetDraws& draws);
    // Plans and spawns through the pool, then runs the weapon's start call on each object.
    // Objects whose template failed to load are skipped; returns how many were spawned.
    static int Spawn(const PlanetShot& shot, PrefabsMgr& prefabs, PlanetDraws& draws);

    // The weapon's start call (replacing an earlier one); an empty call removes it.
    static void SetStartCall(WeaponType weapon, StartCall call);
    static const StartCall& GetStartCall(WeaponType weapon);

private:
    static std::array<StartCall, 19>& StartCalls();
};
