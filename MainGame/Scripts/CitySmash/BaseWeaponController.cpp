/*
 * Returns a weapon to the pool either at once, when the city restart event is raised, or after the
 * wait that DelayDespawn starts. OnEnable and OnDisable add and remove the restart handler as a
 * pair.
 */
#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"

#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

namespace CitySmash {

void BaseWeaponController::OnEnable() {
    if (GameMgr::instance && GameMgr::instance->gameEvents) {
        GameMgr::instance->gameEvents->onRestartCityDestroy.Add(this, &BaseWeaponController::DespawnThis);
    }
}

void BaseWeaponController::OnDisable() {
    if (GameMgr::instance && GameMgr::instance->gameEvents) {
        GameMgr::instance->gameEvents->onRestartCityDestroy.Remove(this, &BaseWeaponController::DespawnThis);
    }
}

// Each call starts a wait of its own; a later call does not replace or extend an earlier one.
void BaseWeaponController::DelayDespawn(float _time) { StartCoroutine(ieDelayDespawn(_time)); }

Engine::Routine BaseWeaponController::ieDelayDespawn(float _time) {
    co_await Engine::WaitForSeconds{_time};
    SimplePool::Despawn(gameObject(), false);
}

void BaseWeaponController::DespawnThis() { SimplePool::Despawn(gameObject(), false); }

} // namespace CitySmash
