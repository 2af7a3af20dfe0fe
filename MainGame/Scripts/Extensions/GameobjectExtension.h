#pragma once
#include <functional>

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/EventTrigger.h"

namespace OrvFramework {

class GameobjectExtension {
public:
    // Appends an entry for the event type to the object's pointer event trigger (added when
    // missing).
    static void AddEventTriggerEvent(Engine::GameObject* origin, Engine::EventTriggerType eventTriggerType,
                                     std::function<void(Engine::PointerEventData&)> callback);

    // Destroys the object's component of type T when there is one.
    template <class T>
    static void RemoveComponent(Engine::GameObject* origin) {
        if (T* c = origin->GetComponent<T>()) Engine::Object::Destroy(c);
    }
    // Destroys the first component of type T on the object or its children.
    template <class T>
    static void RemoveComponentInchildren(Engine::GameObject* origin) {
        if (T* c = origin->GetComponentInChildren<T>(true)) Engine::Object::Destroy(c);
    }
    template <class T>
    static void RemoveComponents(Engine::GameObject* origin) {
        for (T* c : origin->GetComponents<T>()) Engine::Object::Destroy(c);
    }
    template <class T>
    static void RemoveComponentsInchildren(Engine::GameObject* origin) {
        for (T* c : origin->GetComponentsInChildren<T>(true)) Engine::Object::Destroy(c);
    }
};

} // namespace OrvFramework
