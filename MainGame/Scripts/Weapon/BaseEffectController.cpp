/*
 * Pairs subscribing with unsubscribing over each active period, so an effect resting in the pool
 * is not despawned again by a planet reset.
 */
#include "MainGame/Scripts/Weapon/BaseEffectController.h"

#include "MainGame/Scripts/Weapon/PlanetReset.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void BaseEffectController::OnResetPlanet() { WeaponUltil::Despawn(gameObject()); }

void BaseEffectController::OnEnable() { PlanetReset::Subscribe(this, &BaseEffectController::OnResetPlanet); }

void BaseEffectController::OnDisable() { PlanetReset::Unsubscribe(this, &BaseEffectController::OnResetPlanet); }
