/*
 * Keeps a fire burning, then grey, until the scene holds too many. OnEnable starts the life
 * coroutine and adds the fire to the shared count; OnDisable undoes both, so the two must stay
 * paired for the count to hold.
 */
#include "MainGame/Scripts/CitySmash/FireEffectController.h"

#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/CitySmash/CityDraws.h"
#include "MainGame/Scripts/CitySmash/CityShell.h"

namespace CitySmash {

void FireEffectController::VisitFields(Engine::FieldVisitor& v) {
    v.Field("minLifeTime", minLifeTime);
    v.Field("maxLifeTime", maxLifeTime);
}

// The search includes inactive children; without a particle system the colour changes do nothing.
void FireEffectController::Awake() { particle_ = GetComponentInChildren<Engine::ParticleSystem>(true); }

void FireEffectController::OnEnable() {
    BaseEffectControllerCTS::OnEnable();
    StartCoroutine(ieLife());
    if (int* count = CityShell::FireCount()) {
        ++*count;
        // Remembers that this fire was counted, since the counter may be absent now and present at
        // disabling.
        counted_ = true;
    }
    SetStartColour(true);
}

void FireEffectController::OnDisable() {
    BaseEffectControllerCTS::OnDisable();
    StopAllCoroutines();
    // Only what this fire added: a count reset by the manager meanwhile stays at 0 or above.
    if (int* count = CityShell::FireCount(); count && counted_ && *count > 0) --*count;
    counted_ = false;
}

void FireEffectController::SetStartColour(bool burning) {
    if (!particle_) return;
    particle_->main.startColor = burning ? Engine::Color::white() : Engine::Color::gray();
}

Engine::Routine FireEffectController::ieLife() {
    co_await Engine::WaitForNextFrame{};
    // Now a child of its host: it takes the host's size.
    transform()->SetLocalScale({1, 1, 1});
    co_await Engine::WaitForSeconds{CityDraws::Range(minLifeTime, maxLifeTime)};
    for (;;) {
        // Fetched afresh at each check, because the manager may vanish or reset the count during
        // the waits.
        const int* count = CityShell::FireCount();
        if (count && *count > kMaxFires) {
            ReturnToPool();
            co_return;
        }
        SetStartColour(false);
        co_await Engine::WaitForSeconds{kCheckSeconds};
    }
}

} // namespace CitySmash
