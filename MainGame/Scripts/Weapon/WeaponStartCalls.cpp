/*
 * Fills the planet mode's spawn table with a start call for the weapon types listed in Register.
 * On turns a short lambda over a controller class into the StartCall the table stores; when that
 * call runs on a spawned object, the wrapper looks up the controller there and hands it the values
 * it needs from the spawn. Nothing is kept here between calls, so what a launch needs comes with
 * the object and its PlanetWeaponSpawn. Register has to run before the table can start these
 * weapons.
 */
#include "MainGame/Scripts/Weapon/WeaponStartCalls.h"

#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetSpawnTable.h"
#include "MainGame/Scripts/Weapon/AsteroidController.h"
#include "MainGame/Scripts/Weapon/BigRocketController.h"
#include "MainGame/Scripts/Weapon/DigmachineController.h"
#include "MainGame/Scripts/Weapon/ElectricBomb.h"
#include "MainGame/Scripts/Weapon/RocketController.h"
#include "MainGame/Scripts/Weapon/Ship6Controller.h"
#include "MainGame/Scripts/Weapon/ShipSawController.h"
#include "MainGame/Scripts/Weapon/Warship1Controller.h"
#include "MainGame/Scripts/Weapon/LaserShip1Controller.h"
#include "MainGame/Scripts/Weapon/MotherShipController.h"
#include "MainGame/Scripts/Weapon/ThunderShipController.h"

namespace {
// The start call of a weapon class: `start(controller, spawn)` on the spawned object's controller.
template <class C, class F>
PlanetSpawnTable::StartCall On(F start) {
    // The returned call owns a copy of `start`, so it stays valid after On returns. It ignores the
    // shot, and an object without a C is left as it was placed, with no error.
    return [start](Engine::GameObject& obj, const PlanetWeaponSpawn& spawn, const PlanetShot&) {
        if (C* c = obj.GetComponent<C>()) start(*c, spawn);
    };
}
} // namespace

void WeaponStartCalls::Register() {
    using W = WeaponType;
    using S = PlanetWeaponSpawn;
    // The table has turned the rocket toward the hit.
    PlanetSpawnTable::SetStartCall(W::BigRocket, On<BigRocketController>([](BigRocketController& c, const S&) { c.StartMove(); }));
    PlanetSpawnTable::SetStartCall(W::Meteorite, On<AsteroidController>([](AsteroidController& c, const S& s) { c.SetVelocity(s.target); }));
    // Shares AsteroidController with Meteorite; the two types differ here in the method that
    // receives `target`.
    PlanetSpawnTable::SetStartCall(W::MeteoriteShower,
                                   On<AsteroidController>([](AsteroidController& c, const S& s) { c.SetRandomVelocity(s.target); }));
    // Passes `offset` as well as `target`. For Mothership the same field carries the spawn point,
    // so its meaning depends on the weapon type.
    PlanetSpawnTable::SetStartCall(W::SmallRocket,
                                   On<RocketController>([](RocketController& c, const S& s) { c.FlyToTarget(s.target, s.offset); }));
    PlanetSpawnTable::SetStartCall(W::Bomb, On<ElectricBomb>([](ElectricBomb& c, const S& s) { c.FlyToTarget(s.target); }));
    PlanetSpawnTable::SetStartCall(W::DigMachine,
                                   On<DigmachineController>([](DigmachineController& c, const S& s) { c.StartMove(s.target); }));
    PlanetSpawnTable::SetStartCall(W::Ship6, On<Ship6Controller>([](Ship6Controller& c, const S& s) { c.StartMove(s.target); }));
    PlanetSpawnTable::SetStartCall(W::ShipSaw, On<ShipSawController>([](ShipSawController& c, const S& s) { c.StartMove(s.target); }));
    PlanetSpawnTable::SetStartCall(W::WarShip1,
                                   On<Warship1Controller>([](Warship1Controller& c, const S& s) { c.StartMove(s.target); }));
    PlanetSpawnTable::SetStartCall(W::LaserShip1,
                                   On<LaserShip1Controller>([](LaserShip1Controller& c, const S& s) { c.StartMove(s.target); }));
    PlanetSpawnTable::SetStartCall(W::ThunderShip,
                                   On<ThunderShipController>([](ThunderShipController& c, const S& s) { c.StartMove(s.target); }));
    // The spawn point and its up axis ride in `offset` and `up`.
    PlanetSpawnTable::SetStartCall(W::Mothership, On<MotherShipController>([](MotherShipController& c, const S& s) {
                                       c.StartMove(s.target, s.offset, s.up);
                                   }));
}
