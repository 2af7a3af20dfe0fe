/*
 * Starts a despawn timer on each activation and stops it on deactivation, so a blast pooled early
 * by a planet reset takes no old timer into its next use.
 */
#include "MainGame/Scripts/Weapon/AsteroidExplosionController.h"

#include "MainGame/Scripts/Weapon/WeaponUltil.h"

void AsteroidExplosionController::OnEnable() {
    BaseEffectController::OnEnable();
    StartCoroutine(ieDespawn());
}

void AsteroidExplosionController::OnDisable() {
    BaseEffectController::OnDisable();
    StopAllCoroutines();
}

Engine::Routine AsteroidExplosionController::ieDespawn() {
    co_await Engine::WaitForSeconds{kLifetime};
    WeaponUltil::Despawn(gameObject());
}
