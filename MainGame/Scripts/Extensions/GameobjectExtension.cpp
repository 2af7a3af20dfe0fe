/*
 * Attaches pointer callbacks to scene objects, reusing an event trigger that is already there so
 * that repeated calls gather their listeners on one component.
 */
#include "MainGame/Scripts/Extensions/GameobjectExtension.h"

namespace OrvFramework {

void GameobjectExtension::AddEventTriggerEvent(Engine::GameObject* origin, Engine::EventTriggerType eventTriggerType,
                                               std::function<void(Engine::PointerEventData&)> callback) {
    auto* trigger = origin->GetComponent<Engine::EventTrigger>();
    if (!trigger) trigger = origin->AddComponent<Engine::EventTrigger>();
    trigger->AddListener(eventTriggerType, std::move(callback));
}

} // namespace OrvFramework
