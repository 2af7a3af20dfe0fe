#pragma once
#include "Engine/Core/Event.h"
#include "Engine/UI/Selectable.h"

namespace Engine {

// Raises onClick when pressed and released over it while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

} // namespace Engine
