/*
 * Each enable starts a wait, in real or game time, that ends by switching the object off.
 * OnDisable cancels a wait cut short, so the next activation gets its full delay.
 */
#include "MainGame/Scripts/Effect/AutoDisable.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

void AutoDisable::OnEnable() { StartCoroutine(ieDisable()); }

void AutoDisable::OnDisable() { StopAllCoroutines(); }

Engine::Routine AutoDisable::ieDisable() {
    if (ignoreTimescale) {
        co_await Engine::WaitForSecondsRealtime{timeDelay};
    } else {
        co_await Engine::WaitForSeconds{timeDelay};
    }
    gameObject()->SetActive(false);
}

void AutoDisable::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Field("timeDelay", timeDelay);
    visitor.Field("ignoreTimescale", ignoreTimescale);
}
