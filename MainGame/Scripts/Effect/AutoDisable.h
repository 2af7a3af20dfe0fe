#pragma once
#include "Engine/Scene/Behaviour.h"

// Deactivates its object a fixed time after each activation.
class AutoDisable : public Engine::Behaviour {
public:
    float timeDelay = 0;
    bool ignoreTimescale = false;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Routine ieDisable();
};
