/*
 * Tracks whether a control is pressed and interactable and shows it as a tint on a graphic. The
 * pointer handlers, SetInteractable and the enable and disable hooks update the state, then call
 * UpdateTint, where disabled wins over pressed and pressed over normal.
 */
#include "Engine/UI/Selectable.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphic.h"

namespace Engine {

void ColorBlock::VisitFields(FieldVisitor& v) {
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}
void Selectable::OnEnable() { UpdateTint(); }
void Selectable::OnDisable() {
    // A release may not arrive while disabled, so the press is dropped here; otherwise the control
    // could come back looking pressed.
    pressed_ = false;
    UpdateTint();
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    UpdateTint();
}

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    for (const CanvasGroup* g : gameObject()->GetComponentsInParent<CanvasGroup>()) {
        // One active group that forbids interaction is enough; disabled groups are passed over.
        if (g->isActiveAndEnabled() && !g->interactable) return false;
    }
    return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    UpdateTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Not gated by IsInteractable, so a control turned off during a press still lets go.
    pressed_ = false;
    UpdateTint();
}

void Selectable::UpdateTint() {
    // Looked up again because a call can come before Awake has found the graphic.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (!targetGraphic) return;
    if (!IsInteractable()) targetGraphic->SetTint(colors.disabledColor);
    else if (pressed_) targetGraphic->SetTint(colors.pressedColor);
    else targetGraphic->SetTint(colors.normalColor);
}

void Selectable::VisitFields(FieldVisitor& v) {
    v.Field("interactable", interactable_);
    v.Field("targetGraphic", targetGraphic);
    v.Record("colors", colors);
}

} // namespace Engine
