/*
 * Keeps an on/off state, mirrors it in the alpha of a graphic's tint and keeps a group exclusive.
 * Clicks and both setters end in Set, which can refuse a switch-off, stores the state, turns the
 * other members off and only then raises its own event. A listener therefore hears the neighbours
 * go off before the new toggle comes on.
 */
#include "Engine/UI/Toggle.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/ToggleGroup.h"

namespace Engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group_) group_->Register(this);
    UpdateGraphic();
}

void Toggle::OnDestroy() {
    if (group_) group_->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_) group_->Unregister(this);
    group_ = group;
    if (group_) {
        group_->Register(this);
        // Needs the Register call above: with allowSwitchOff false, a neighbour asked to go off
        // looks for another member that is on, and would refuse if this toggle were not yet in the
        // list.
        if (isOn_) group_->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    if (!on && group_ && !group_->allowSwitchOff && notify) {
        // The group's last toggle on stays on against a click; a neighbour turning on still clears it.
        bool otherOn = false;
        for (Toggle* t : group_->toggles()) otherOn |= (t != this && t->isOn());
        if (!otherOn && !switchingForGroup_) return;
    }
    isOn_ = on;
    UpdateGraphic();
    if (on && group_) {
        for (Toggle* t : group_->toggles()) {
            if (t != this && t->isOn()) {
                t->switchingForGroup_ = true;
                t->Set(false, notify);
                t->switchingForGroup_ = false;
            }
        }
    }
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (graphic) graphic->SetTint(Color(1, 1, 1, isOn_ ? 1.0f : 0.0f));
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("isOn", isOn_);
    v.Field("graphic", graphic);
    v.Field("group", group_);
}

} // namespace Engine
