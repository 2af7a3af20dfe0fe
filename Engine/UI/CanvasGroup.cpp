/*
 * Hands the group's settings to a field visitor, each under its own name.
 */
#include "Engine/UI/CanvasGroup.h"

#include "Engine/Resources/FieldVisitor.h"

namespace Engine {

void CanvasGroup::VisitFields(FieldVisitor& v) {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
}

} // namespace Engine
