/*
 * Maps component names to factories and component types back to names, so that objects can be
 * created from a name and written out under it. Both maps live in one shared registry and must
 * change together.
 */
#include "Engine/Resources/ComponentRegistry.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "Engine/Core/Debug.h"

namespace Engine {
namespace {

struct Entry {
    std::type_index type;
    Component::Factory factory;
};

struct Registry {
    std::map<std::string, Entry, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> byType;
};

// Built on first use, so registering works even during static initialisation.
Registry& R() {
    static Registry r;
    return r;
}

} // namespace

void ComponentRegistry::RegisterErased(std::string name, std::type_index type, Component::Factory factory) {
    Registry& r = R();
    if (auto it = r.byName.find(name); it != r.byName.end() && it->second.type != type) {
        Debug::LogWarning("ComponentRegistry: '" + name + "' now names another type");
        // The displaced type must lose its reverse entry, or NameOf would still report a name that
        // now creates something else.
        r.byType.erase(it->second.type);
    }
    // Copied before the next line moves name away.
    r.byType[type] = name;
    r.byName.insert_or_assign(std::move(name), Entry{type, factory});
}

Component::Factory ComponentRegistry::Find(std::string_view name) {
    Registry& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.factory;
}

std::string ComponentRegistry::NameOf(const Component* c) {
    if (!c) return {};
    Registry& r = R();
    // typeid on the dereferenced pointer gives the object's actual class, not Component.
    auto it = r.byType.find(std::type_index(typeid(*c)));
    return it == r.byType.end() ? std::string() : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [n, e] : R().byName) out.push_back(n);
    return out;
}

void ComponentRegistry::Unregister(std::string_view name) {
    Registry& r = R();
    auto it = r.byName.find(name);
    if (it == r.byName.end()) return;
    // Goes first, because it reads the type from the entry erased next.
    r.byType.erase(it->second.type);
    r.byName.erase(it);
}

} // namespace Engine
