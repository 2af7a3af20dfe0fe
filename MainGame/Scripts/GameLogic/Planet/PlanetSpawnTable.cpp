/*
 * Turns one weapon shot into objects in the scene in two stages. Plan works out prefab, position,
 * rotation and target for each object and touches no scene object; Spawn then takes the objects
 * from the pool and hands them to the weapon's start call. The start calls sit in one static table
 * shared by the whole program, so a weapon's call must be registered before its shot is spawned. A
 * weapon without a call still gets its objects, just with no further setup.
 */
#include "MainGame/Scripts/GameLogic/Planet/PlanetSpawnTable.h"

#include <glm/geometric.hpp>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetDraws.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace {

const glm::quat kIdentity(1, 0, 0, 0);

// Scatter built on this moves along world x and y only, however the spawn point is turned.
glm::vec3 Flat(glm::vec2 d) { return {d.x, d.y, 0}; }

// Unit vector from the planet's centre toward the hit (zero at the centre itself).
glm::vec3 Outward(glm::vec3 hit) {
    // At the exact centre the division would give NaN, which would spread into positions such as
    // 130 * u.
    float len = glm::length(hit);
    return len > 0 ? hit / len : glm::vec3(0);
}

PlanetWeaponSpawn At(const std::shared_ptr<Engine::GameObject>& prefab, glm::vec3 position, glm::vec3 target) {
    PlanetWeaponSpawn s;
    s.prefab = prefab;
    s.position = position;
    s.target = target;
    return s;
}

} // namespace

// An entry is added even when its prefab is null, and its draws are still taken, so a failed
// template does not shift the random sequence.
std::vector<PlanetWeaponSpawn> PlanetSpawnTable::Plan(const PlanetShot& shot, PrefabsMgr& prefabs, PlanetDraws& draws) {
    using P = PrefabName;
    std::vector<PlanetWeaponSpawn> out;
    const glm::vec3 sp = shot.spawnPoint;
    const glm::vec3 hit = shot.hit;
    const glm::vec3 u = Outward(hit);
    // With a hit at (0, 0, 50) and a spawn point at (0, 0, 100) this is (0, 0, 75).
    const glm::vec3 halfway = hit + (sp - hit) * 0.5f;
    switch (shot.weapon) {
        case WeaponType::None:
            break;
        case WeaponType::BigRocket:
            out.push_back(At(prefabs.GetPrefab(P::BigRocket), sp, hit));
            break;
        case WeaponType::Meteorite: {
            // Drawn in its own statement so that it comes before the asteroid is picked; as
            // arguments of one call the two could run in either order.
            glm::vec3 pos = sp + Flat(draws.Disc());
            out.push_back(At(prefabs.GetRandomAsteroid(), pos, hit));
            break;
        }
        // With 4 rockets out, a draw of 4 ends the loop and 5 or 6 goes on; with 5 out only a 6
        // goes on; with 6 out no draw does.
        case WeaponType::SmallRocket: {
            // The bound is drawn anew before each rocket: 4, 5 or 6 rockets.
            for (int spawned = 0; spawned < draws.Range(4, 6); ++spawned) {
                glm::vec3 c = Flat(1.2f * draws.Disc());
                PlanetWeaponSpawn s = At(prefabs.GetPrefab(P::SmallRocket), sp + c, glm::vec3(0));
                s.target = hit + 3.f * draws.Ball();
                s.offset = c;
                out.push_back(s);
            }
            break;
        }
        case WeaponType::WarShip1:
            out.push_back(At(prefabs.GetPrefab(P::Warship1), sp + 3.f * Flat(draws.Disc()), halfway));
            break;
        case WeaponType::Bomb:
            out.push_back(At(prefabs.GetPrefab(P::ElectricBomb), sp + draws.Ball(), hit));
            break;
        case WeaponType::MeteoriteShower: {
            // Drawn once, unlike the rocket bound above.
            int count = draws.Range(4, 7);
            for (int i = 0; i < count; ++i) {
                glm::vec3 pos = sp + 11.f * Flat(draws.Disc());
                glm::vec3 target = hit + 11.f * draws.Ball();
                out.push_back(At(prefabs.GetRandomSmallMeteorite(), pos, target));
            }
            break;
        }
        case WeaponType::SpaceWorm:
            out.push_back(At(prefabs.GetPrefab(P::SpaceWorm), sp + 3.f * Flat(draws.Disc()), hit));
            break;
        case WeaponType::BlackHole:
            // Position and target are the same point here, so a start call must not normalize
            // their difference.
            out.push_back(At(prefabs.GetPrefab(P::BlackHole), hit, hit));
            break;
        case WeaponType::Octopus:
            // Both points lie on the ray from the centre through the hit: a hit at (0, 50, 0)
            // gives (0, 150, 0) and (0, 53, 0).
            out.push_back(At(prefabs.GetPrefab(P::Octopus), 150.f * u, 53.f * u));
            break;
        case WeaponType::ButterFly:
            out.push_back(At(prefabs.GetPrefab(P::ButterFly), sp + 3.f * draws.Ball(), halfway));
            break;
        case WeaponType::Pixie:
            out.push_back(At(prefabs.GetPrefab(P::Uxie), 130.f * u + 3.f * draws.Ball(), hit));
            break;
        case WeaponType::DigMachine:
            out.push_back(At(prefabs.GetPrefab(P::DigMachine), sp + 3.f * draws.Ball(), hit));
            break;
        case WeaponType::Robot: {
            PlanetWeaponSpawn s = At(prefabs.GetPrefab(P::Robot), sp + 3.f * draws.Ball(), hit);
            s.rotation = shot.spawnRotation;
            out.push_back(s);
            break;
        }
        case WeaponType::ShipSaw: {
            PlanetWeaponSpawn s = At(prefabs.GetPrefab(P::ShipSaw), sp + 3.f * draws.Ball(), hit);
            float a = float(draws.Range(0, 359));
            float b = float(draws.Range(0, 359));
            float c = float(draws.Range(0, 359));
            s.rotation = Engine::Transform::FromEuler({a, b, c});
            out.push_back(s);
            break;
        }
        case WeaponType::LaserShip1:
            out.push_back(At(prefabs.GetPrefab(P::LaserShip1), 130.f * u, hit));
            break;
        case WeaponType::Mothership: {
            PlanetWeaponSpawn s = At(prefabs.GetPrefab(P::Mothership), {-200, 0, 0}, hit);
            s.offset = sp;
            s.up = shot.spawnUp;
            out.push_back(s);
            break;
        }
        case WeaponType::Ship6:
            out.push_back(At(prefabs.GetPrefab(P::Ship6), sp, hit));
            break;
        case WeaponType::ThunderShip:
            out.push_back(At(prefabs.GetPrefab(P::ThunderShip), 130.f * u, hit));
            break;
    }
    return out;
}

int PlanetSpawnTable::Spawn(const PlanetShot& shot, PrefabsMgr& prefabs, PlanetDraws& draws) {
    std::vector<PlanetWeaponSpawn> plan = Plan(shot, prefabs, draws);
    // This refers to the table's own slot, so a start call must not replace the call of its own
    // weapon while the loop runs.
    const StartCall& start = GetStartCall(shot.weapon);
    int spawned = 0;
    for (const PlanetWeaponSpawn& s : plan) {
        if (!s.prefab) continue;
        Engine::GameObject* obj = SimplePool::Spawn(s.prefab, s.position, s.rotation);
        if (!obj) continue;
        ++spawned;
        // The turn comes before the start call, which can then rely on the forward axis. Equal
        // points have no direction to normalize and keep the planned rotation.
        if (shot.weapon == WeaponType::BigRocket && s.target != s.position) {
            obj->transform()->SetForward(glm::normalize(s.target - s.position));
        }
        // Calling an empty std::function throws, hence the test.
        if (start) start(*obj, s, shot);
    }
    return spawned;
}

// The array is built on first use, so a registration during static initialization finds it ready.
// It has as many slots as Plan has cases, None included.
std::array<PlanetSpawnTable::StartCall, 19>& PlanetSpawnTable::StartCalls() {
    static std::array<StartCall, 19> calls;
    return calls;
}

void PlanetSpawnTable::SetStartCall(WeaponType weapon, StartCall call) {
    int i = static_cast<int>(weapon);
    if (i < 0 || i >= 19) return;
    StartCalls()[size_t(i)] = std::move(call);
}

const PlanetSpawnTable::StartCall& PlanetSpawnTable::GetStartCall(WeaponType weapon) {
    // Gives the out-of-range case something to refer to that outlives the call.
    static const StartCall none;
    int i = static_cast<int>(weapon);
    if (i < 0 || i >= 19) return none;
    return StartCalls()[size_t(i)];
}
