#pragma once
#include "Engine/Render/Color.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/EventHandlers.h"

namespace Engine {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    void VisitFields(FieldVisitor& v);
};

// The base of controls: an interactable flag (also off under a non-interactable canvas group)
// and a tint of the target graphic while pressed or disabled.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    Graphic* targetGraphic = nullptr;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // interactable and no canvas group above forbids it.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void VisitFields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace Engine
