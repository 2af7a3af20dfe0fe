/*
 * Ties the weapon components to the string names under which the component registry knows them,
 * then hooks up the dragon's animation events. It runs as one flat list, and each weapon component
 * needs its line here to be found by name.
 */
#include "MainGame/Scripts/CitySmash/Weapons/CityWeaponComponentTypes.h"

#include "Engine/Resources/ComponentRegistry.h"
#include "MainGame/Scripts/CitySmash/Weapons/AsteroidCTSController.h"
#include "MainGame/Scripts/CitySmash/Weapons/BaseBulletController.h"
#include "MainGame/Scripts/CitySmash/Weapons/BlackHoleControllerCTS.h"
#include "MainGame/Scripts/CitySmash/Weapons/BombController.h"
#include "MainGame/Scripts/CitySmash/Weapons/BomberController.h"
#include "MainGame/Scripts/CitySmash/Weapons/DampTail.h"
#include "MainGame/Scripts/CitySmash/Weapons/FireDragonAnimEvent.h"
#include "MainGame/Scripts/CitySmash/Weapons/FireDragonController.h"
#include "MainGame/Scripts/CitySmash/Weapons/FlameDragonParticleController.h"
#include "MainGame/Scripts/CitySmash/Weapons/HelicopterController.h"
#include "MainGame/Scripts/CitySmash/Weapons/NuclearBombController.h"
#include "MainGame/Scripts/CitySmash/Weapons/RhinoController.h"
#include "MainGame/Scripts/CitySmash/Weapons/RocketController.h"
#include "MainGame/Scripts/CitySmash/Weapons/TornadoController.h"

namespace CitySmash {

void CityWeaponComponentTypes::Register() {
    using Engine::ComponentRegistry;
    // The string is the lookup key and is independent of the C++ name: this one carries the
    // namespace, while the others are bare even for classes inside CitySmash. Renaming a class can
    // leave its key alone; changing a key breaks whatever refers to it.
    ComponentRegistry::Register<RocketController>("CitySmash.RocketController");
    ComponentRegistry::Register<AsteroidCTSController>("AsteroidCTSController");
    ComponentRegistry::Register<BombController>("BombController");
    ComponentRegistry::Register<NuclearBombController>("NuclearBombController");
    ComponentRegistry::Register<BaseBulletController>("BaseBulletController");
    ComponentRegistry::Register<BomberController>("BomberController");
    ComponentRegistry::Register<HelicopterController>("HelicopterController");
    ComponentRegistry::Register<FireDragonController>("FireDragonController");
    ComponentRegistry::Register<FireDragonAnimEvent>("FireDragonAnimEvent");
    // This class and DampTail live in the global namespace, but unqualified lookup from inside
    // CitySmash still finds them.
    ComponentRegistry::Register<FlameDragonParticleController>("FlameDragonParticleController");
    ComponentRegistry::Register<RhinoController>("RhinoController");
    ComponentRegistry::Register<TornadoController>("TornadoController");
    ComponentRegistry::Register<BlackHoleControllerCTS>("BlackHoleControllerCTS");
    ComponentRegistry::Register<DampTail>("DampTail");
    // Guards itself against a second run, so calling Register again adds no duplicate event
    // handlers.
    FireDragonAnimEvent::RegisterEvents();
}

} // namespace CitySmash
