#pragma once
#include "Engine/Scene/GameObject.h"

namespace OrvFramework {

class GameobjectExtension {
public:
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
