#pragma once
#include <string_view>

#include "Engine/Resources/FieldVisitor.h"

namespace Engine {

// Visits a setting in place (the copier of Instantiate keeps the member's address), then hands
// a changed value to its setter, which refuses a bad one with a message and keeps the old.
template <class T, class Set>
void CheckedField(FieldVisitor& v, std::string_view name, T& member, Set set) {
    const T before = member;
    v.Field(name, member);
    if (member == before) return;
    T wanted = member;
    member = before;
    set(wanted);
}

template <class E, class Entries, class Set>
void CheckedEnum(FieldVisitor& v, std::string_view name, E& member, const Entries& entries, Set set) {
    const E before = member;
    v.Enum(name, member, entries);
    if (member == before) return;
    const E wanted = member;
    member = before;
    set(wanted);
}

} // namespace Engine
