/*
 * Limits a human's life with a coroutine started on each enable, which waits and then despawns the
 * object. Poisoning cancels that wait, and disabling stops it and clears the handle, so the next
 * enable begins a new one.
 */
#include "MainGame/Scripts/DotElement/OldHumanElement.h"

#include "Engine/Scene/Transform.h"
#include "Engine/Core/Random.h"
#include "Engine/Resources/FieldVisitor.h"

void OldHumanElement::VisitFields(Engine::FieldVisitor& v) {
    BaseHuman::VisitFields(v);
    v.Field("timeDied", timeDied);
    v.Field("deltaTimeDied", deltaTimeDied);
}

void OldHumanElement::OnEnable() {
    BaseHuman::OnEnable();
    corouDied = StartCoroutine(ieDelayDied());
}

void OldHumanElement::OnDisable() {
    BaseHuman::OnDisable();
    StopAllCoroutines();
    corouDied.Reset();
}

void OldHumanElement::SetToxicosis() {
    BaseHuman::SetToxicosis();
    // The shortened lifetime ends it instead.
    StopCoroutine(corouDied);
}

Engine::Routine OldHumanElement::ieDelayDied() {
    // The wait is drawn anew on each enable: the default fields give 35 to 45 seconds.
    co_await Engine::WaitForSeconds{timeDied + Engine::Random::Range(-deltaTimeDied, deltaTimeDied)};
    DespawnThis();
}
