#include "Engine/Physics3D/ContactListeners.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {
namespace {

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
// The function a virtual call of `m` on `b` runs (GCC's bound member function extension).
template <class Arg>
const void* Target(Behaviour* b, void (Behaviour::*m)(Arg)) {
    using Fn = void (*)(Behaviour*, Arg);
    return reinterpret_cast<const void*>(reinterpret_cast<Fn>(b->*m));
}
#pragma GCC diagnostic pop

uint8_t Overridden(Behaviour* b) {
    // A behaviour that overrides nothing: the base versions to compare with. Never destroyed,
    // like the world, so that it outlives every caller.
    static Behaviour* const plain = new Behaviour();
    uint8_t bits = 0;
    const auto differs = [&](auto m) { return Target(b, m) != Target(plain, m); };
    if (differs(&Behaviour::OnCollisionEnter)) bits |= ContactListeners::kCollisionEnter;
    if (differs(&Behaviour::OnCollisionStay)) bits |= ContactListeners::kCollisionStay;
    if (differs(&Behaviour::OnCollisionExit)) bits |= ContactListeners::kCollisionExit;
    if (differs(&Behaviour::OnTriggerEnter)) bits |= ContactListeners::kTriggerEnter;
    if (differs(&Behaviour::OnTriggerStay)) bits |= ContactListeners::kTriggerStay;
    if (differs(&Behaviour::OnTriggerExit)) bits |= ContactListeners::kTriggerExit;
    return bits;
}
#else
// No portable way to see an override: every behaviour may listen.
uint8_t Overridden(Behaviour*) { return ContactListeners::kAll; }
#endif

} // namespace

uint8_t ContactListeners::OfType(const Component& c) {
    // By dynamic type: the answer never changes for a type. A small direct-mapped table in
    // front of the full one keeps the per-step walks to a load and a compare per component.
    // Components that are not behaviours hear nothing.
    struct Slot {
        const std::type_info* type = nullptr;
        uint8_t bits = 0;
    };
    static Slot recent[256];
    static std::unordered_map<const std::type_info*, uint8_t> known;
    const std::type_info* type = &typeid(c);
    Slot& slot = recent[(reinterpret_cast<uintptr_t>(type) >> 4) & 255];
    if (slot.type == type) return slot.bits;
    auto it = known.find(type);
    if (it == known.end()) {
        auto* b = dynamic_cast<Behaviour*>(const_cast<Component*>(&c));
        it = known.emplace(type, b ? Overridden(b) : uint8_t{0}).first;
    }
    slot = {type, it->second};
    return it->second;
}

uint8_t ContactListeners::Of(const GameObject* go) {
    if (!go) return 0;
    uint8_t bits = 0;
    for (const auto& c : go->components()) bits |= OfType(*c);
    return bits;
}

} // namespace Engine
