#pragma once
#include <string_view>
#include <utility>

#include "Engine/Resources/FieldVisitor.h"

namespace Engine {

// Visits a setting in its member, so that the copier of Instantiate reads a field that outlives
// the visit, and passes a changed value through the component's checking setter: a bad value
// from a template is refused there and the old one stays.
template <class T, class Set>
void VisitSetting2D(FieldVisitor& v, std::string_view name, T& member, Set&& set) {
    const T before = member;
    v.Field(name, member);
    if (member != before) {
        T wanted = std::move(member);
        member = before;
        set(wanted);
    }
}

} // namespace Engine
