/*
 * Hides swallowed actors, remembers them in one shared list and brings them back when the city
 * restart event is raised. Hide both registers the handler and adds to the list; Restore empties
 * the list and resets each actor that still exists.
 */
#include "MainGame/Scripts/CitySmash/Weapons/SwallowedActors.h"

#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"

namespace CitySmash {

SwallowedActors& SwallowedActors::Get() {
    // Built on first use and kept until the program ends, so the pointer registered with the event
    // stays valid.
    static SwallowedActors instance;
    return instance;
}

void SwallowedActors::Hide(Engine::GameObject* actor) {
    if (!actor) return;
    SwallowedActors& self = Get();
    GameEvents* events = GameMgr::instance ? GameMgr::instance->gameEvents.get() : nullptr;
    if (events) {
        // Once per event, also when the shell has been started again.
        events->onRestartCityDestroy.Remove(&self, &SwallowedActors::Restore);
        events->onRestartCityDestroy.Add(&self, &SwallowedActors::Restore);
    }
    // This happens even without an events object; a later Hide that finds one registers the
    // handler for the whole list.
    actor->SetActive(false);
    self.hidden_.push_back(Engine::ObjectRef<Engine::GameObject>(actor));
}

int SwallowedActors::hiddenCount() {
    int n = 0;
    // Actors since destroyed or shown again by other code are not counted.
    for (const auto& ref : Get().hidden_) n += ref.Get() != nullptr && !ref.Get()->activeSelf();
    return n;
}

void SwallowedActors::Restore() {
    // The raise in progress does not reach handlers added now, so each actor is reset here.
    std::vector<Engine::ObjectRef<Engine::GameObject>> back;
    // Emptying the member first means an actor hidden during the loop goes into a fresh list and
    // does not disturb the iteration.
    back.swap(hidden_);
    for (const auto& ref : back) {
        Engine::GameObject* actor = ref.Get();
        if (!actor || actor->IsDestroying()) continue;
        actor->SetActive(true);
        if (auto* car = actor->GetComponent<BaseCarController>()) car->ResetState();
        if (auto* animal = actor->GetComponent<BaseAnimalController>()) animal->ResetState();
    }
}

} // namespace CitySmash
