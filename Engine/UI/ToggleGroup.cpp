/*
 * Holds a list of member toggles without duplicates and switches the others off when a toggle
 * joins that is already on.
 */
#include "Engine/UI/ToggleGroup.h"

#include <algorithm>

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/UI/Toggle.h"

namespace Engine {

void ToggleGroup::Register(Toggle* t) {
    // A toggle registers on each enable and when its group is set, so a repeat must not add it
    // twice.
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}
void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* on) {
    for (Toggle* t : toggles_) {
        if (t != on && t->isOn()) t->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

void ToggleGroup::VisitFields(FieldVisitor& v) { v.Field("allowSwitchOff", allowSwitchOff); }

} // namespace Engine
