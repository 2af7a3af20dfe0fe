#pragma once
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "Engine/Scene/Component.h"

namespace Engine {

// Names of the component types that templates and scenes may use. Each type registers once
// (at start-up, in its subsystem's registration function); its settings come from VisitFields.
class ComponentRegistry {
public:
    template <class T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        RegisterErased(std::move(name), std::type_index(typeid(T)), [] { return static_cast<Component*>(new T()); });
    }
    // Null for an unknown name.
    static Component::Factory Find(std::string_view name);
    // The registered name of a component's type; empty when unregistered.
    static std::string NameOf(const Component* c);
    static std::vector<std::string> Names();
    static void Unregister(std::string_view name);

private:
    static void RegisterErased(std::string name, std::type_index type, Component::Factory factory);
};

} // namespace Engine
