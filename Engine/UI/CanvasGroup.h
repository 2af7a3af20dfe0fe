#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Engine {

// Fades a subtree (alpha multiplies its drawing) and can make it ignore pointers.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace Engine
