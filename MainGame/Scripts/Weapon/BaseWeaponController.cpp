/*
 * Limits the planet-reset subscription to the active period, so a pooled weapon does not react to
 * resets, and supplies a TakeDamage that ignores the hit.
 */
#include "MainGame/Scripts/Weapon/BaseWeaponController.h"

#include "MainGame/Scripts/Weapon/PlanetReset.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void BaseWeaponController::TakeDamage(float /*_damage*/) {}

void BaseWeaponController::OnSwitchPlanet() { WeaponUltil::Despawn(gameObject()); }

void BaseWeaponController::OnEnable() { PlanetReset::Subscribe(this, &BaseWeaponController::OnSwitchPlanet); }

void BaseWeaponController::OnDisable() { PlanetReset::Unsubscribe(this, &BaseWeaponController::OnSwitchPlanet); }
