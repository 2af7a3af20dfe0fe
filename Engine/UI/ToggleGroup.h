#pragma once
#include <vector>

#include "Engine/Scene/Behaviour.h"

namespace Engine {

class Toggle;

// At most one toggle of the group is on; with allowSwitchOff false the last one cannot be
// switched off by a click.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // A member turned on: the others go off.
    void NotifyToggleOn(Toggle* t);
    bool AnyTogglesOn() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<Toggle*> toggles_;
};

} // namespace Engine
