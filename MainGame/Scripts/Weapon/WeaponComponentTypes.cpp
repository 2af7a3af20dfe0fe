/*
 * Connects the weapon code to the engine in two separate steps. Register ties component names to
 * their classes and then sets up the weapon start calls; SetLayerCollisions turns off contacts
 * between the weapon, bullet and debris layers. Neither calls the other, and the second returns
 * early when its work is already done.
 */
#include "MainGame/Scripts/Weapon/WeaponComponentTypes.h"

#include "Engine/Physics3D/Physics.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Scene/LayerMask.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Weapon/AsteroidController.h"
#include "MainGame/Scripts/Weapon/AsteroidExplosionController.h"
#include "MainGame/Scripts/Weapon/BaseBullet.h"
#include "MainGame/Scripts/Weapon/BaseEffectController.h"
#include "MainGame/Scripts/Weapon/BigRocketController.h"
#include "MainGame/Scripts/Weapon/BlackholeController.h"
#include "MainGame/Scripts/Weapon/DebrisController.h"
#include "MainGame/Scripts/Weapon/DigmachineController.h"
#include "MainGame/Scripts/Weapon/ElectricBomb.h"
#include "MainGame/Scripts/Weapon/EnergyBallController.h"
#include "MainGame/Scripts/Weapon/ElectricExplosionEffect.h"
#include "MainGame/Scripts/Weapon/RocketController.h"
#include "MainGame/Scripts/Weapon/Ship6Controller.h"
#include "MainGame/Scripts/Weapon/ShipSawController.h"
#include "MainGame/Scripts/Weapon/WeaponStartCalls.h"
#include "MainGame/Scripts/Weapon/MissileFollow.h"
#include "MainGame/Scripts/Weapon/Warship1Controller.h"
#include "MainGame/Scripts/Weapon/LaserShip1Controller.h"
#include "MainGame/Scripts/Weapon/MotherShipController.h"
#include "MainGame/Scripts/Weapon/ThunderShipController.h"

// The strings are the keys under which the registry knows these classes, so a lookup by name has
// to match them exactly, and renaming a class does not change its key. A new entry needs the
// class's header included above, since the template takes the type itself.
void WeaponComponentTypes::Register() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<BaseEffectController>("BaseEffectController");
    ComponentRegistry::Register<BaseBullet>("BaseBullet");
    ComponentRegistry::Register<AsteroidController>("AsteroidController");
    ComponentRegistry::Register<AsteroidExplosionController>("AsteroidExplosionController");
    ComponentRegistry::Register<BigRocketController>("BigRocketController");
    ComponentRegistry::Register<RocketController>("RocketController");
    ComponentRegistry::Register<ElectricBomb>("ElectricBomb");
    ComponentRegistry::Register<ElectricExplosionEffect>("ElectricExplosionEffect");
    ComponentRegistry::Register<BlackholeController>("BlackholeController");
    ComponentRegistry::Register<DebrisController>("DebrisController");
    ComponentRegistry::Register<DigmachineController>("DigmachineController");
    ComponentRegistry::Register<ShipSawController>("ShipSawController");
    ComponentRegistry::Register<Ship6Controller>("Ship6Controller");
    ComponentRegistry::Register<EnergyBallController>("EnergyBallController");
    ComponentRegistry::Register<MissileFollow>("MissileFollow");
    ComponentRegistry::Register<Warship1Controller>("Warship1Controller");
    ComponentRegistry::Register<LaserShip1Controller>("LaserShip1Controller");
    ComponentRegistry::Register<ThunderShipController>("ThunderShipController");
    ComponentRegistry::Register<MotherShipController>("MotherShipController");
    // The start calls are registered from here, so one call to Register covers both.
    WeaponStartCalls::Register();
}

void WeaponComponentTypes::SetLayerCollisions() {
    // Comes before the lookups below, which need the layers to have their names.
    LayermaskMgr::RegisterLayers();
    const int weapon = Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_Weapon);
    const int bullet = Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_Bullet);
    const int debris = Engine::LayerMask::NameToLayer(LayermaskMgr::Layer_Debris);
    // A negative number means the name has no layer. One unknown layer leaves the whole matrix
    // untouched, not half set.
    if (weapon < 0 || bullet < 0 || debris < 0) return;
    // Already set: a changed matrix re-files every collider, so it is not set twice.
    if (Engine::Physics::GetIgnoreLayerCollision(bullet, weapon) && Engine::Physics::GetIgnoreLayerCollision(debris, bullet)) return;
    // From here on bullets pass through weapons, debris and one another, and debris passes through
    // weapons. Debris against debris is not listed and keeps its setting. The early return above
    // tests only bullet with weapon and debris with bullet, which stand for all four pairs; a
    // further pair added here is skipped wherever those two are already ignored, unless the test
    // covers it as well.
    Engine::Physics::IgnoreLayerCollision(bullet, weapon);
    Engine::Physics::IgnoreLayerCollision(bullet, bullet);
    Engine::Physics::IgnoreLayerCollision(debris, weapon);
    Engine::Physics::IgnoreLayerCollision(debris, bullet);
}
