/*
 * Connects the creature weapons to the engine by name and to the planet's spawn table by weapon
 * type. Register ties component names to their classes, then gives five weapon types a start call
 * that hands a spawned object its target, and finally registers the animation events. Only the
 * event part is guarded against repetition.
 */
#include "MainGame/Scripts/Weapon/CreatureWeaponComponentTypes.h"

#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetSpawnTable.h"
#include "MainGame/Scripts/Weapon/BulletUxie.h"
#include "MainGame/Scripts/Weapon/ButterFlyController.h"
#include "MainGame/Scripts/Weapon/PollenCubeController.h"
#include "MainGame/Scripts/Weapon/RobotController.h"
#include "MainGame/Scripts/Weapon/SpaceOctopusController.h"
#include "MainGame/Scripts/Weapon/SpaceWormController.h"
#include "MainGame/Scripts/Weapon/UxieController.h"
#include "MainGame/Scripts/Weapon/TwinDragonController.h"

// Repeated calls run the component and start-call registrations again, but stop before the events.
// Anything that must happen on each call belongs above that early return.
void CreatureWeaponComponentTypes::Register() {
    using Engine::ComponentRegistry;
    // The strings are the keys under which the components are registered, so renaming a class must
    // not change them while stored data still uses the old name.
    ComponentRegistry::Register<UxieController>("UxieController");
    ComponentRegistry::Register<BulletUxie>("BulletUxie");
    ComponentRegistry::Register<ButterFlyController>("ButterFlyController");
    ComponentRegistry::Register<PollenCubeController>("PollenCubeController");
    ComponentRegistry::Register<RobotController>("RobotController");
    ComponentRegistry::Register<TwinDragonController>("TwinDragonController");
    ComponentRegistry::Register<SpaceOctopusController>("SpaceOctopusController");
    ComponentRegistry::Register<SpaceWormController>("SpaceWormController");
    using Spawn = PlanetWeaponSpawn;
    // A start call does nothing when the spawned object lacks the expected component, so a wrongly
    // assembled prefab appears but stays idle.
    PlanetSpawnTable::SetStartCall(WeaponType::Pixie, [](Engine::GameObject& go, const Spawn& s, const PlanetShot&) {
        if (auto* w = go.GetComponent<UxieController>()) w->StartMoving(s.target);
    });
    PlanetSpawnTable::SetStartCall(WeaponType::ButterFly, [](Engine::GameObject& go, const Spawn& s, const PlanetShot&) {
        if (auto* w = go.GetComponent<ButterFlyController>()) w->StartMoving(s.target);
    });
    PlanetSpawnTable::SetStartCall(WeaponType::Robot, [](Engine::GameObject& go, const Spawn& s, const PlanetShot&) {
        if (auto* w = go.GetComponent<RobotController>()) w->Apear(s.target);
    });
    PlanetSpawnTable::SetStartCall(WeaponType::Octopus, [](Engine::GameObject& go, const Spawn& s, const PlanetShot&) {
        if (auto* w = go.GetComponent<SpaceOctopusController>()) w->StartMove(s.target);
    });
    // The worm takes no target: its start call ignores the spawn data.
    PlanetSpawnTable::SetStartCall(WeaponType::SpaceWorm, [](Engine::GameObject& go, const Spawn&, const PlanetShot&) {
        if (auto* w = go.GetComponent<SpaceWormController>()) w->StartMove();
    });
    // The event table keeps every handler it is given: a second registration would fire twice.
    static bool eventsRegistered = false;
    if (eventsRegistered) return;
    eventsRegistered = true;
    UxieController::RegisterEvents();
    ButterFlyController::RegisterEvents();
}
