#pragma once
#include "Engine/Core/Event.h"
#include "Engine/UI/Selectable.h"

namespace Engine {

class Graphic;
class ToggleGroup;

// An on/off control; a click flips it. onValueChanged is raised only on a real change.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Graphic* graphic = nullptr;  // shown while on
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool isOn_ = true;
    bool switchingForGroup_ = false;
    ToggleGroup* group_ = nullptr;
};

} // namespace Engine
