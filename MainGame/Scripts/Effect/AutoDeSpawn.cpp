/*
 * Each enable starts one wait that ends by handing the object to SimplePool; disabling cancels it,
 * so an early return leaves no stale timer.
 */
#include "MainGame/Scripts/Effect/AutoDeSpawn.h"

#include "Engine/Resources/FieldVisitor.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

void AutoDeSpawn::OnEnable() { StartCoroutine(ieDespawn()); }

void AutoDeSpawn::OnDisable() { StopAllCoroutines(); }

Engine::Routine AutoDeSpawn::ieDespawn() {
    if (ignoreTimescale) {
        co_await Engine::WaitForSecondsRealtime{timeDelay};
    } else {
        co_await Engine::WaitForSeconds{timeDelay};
    }
    // Works as a switch, not a chance: 0.01 and 1 both keep the object, 0 and -1 let it go.
    if (probalityNoDespawn > 0) co_return;
    SimplePool::Despawn(gameObject(), false);
}

void AutoDeSpawn::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Field("timeDelay", timeDelay);
    visitor.Field("ignoreTimescale", ignoreTimescale);
    visitor.Field("probalityNoDespawn", probalityNoDespawn);
}
