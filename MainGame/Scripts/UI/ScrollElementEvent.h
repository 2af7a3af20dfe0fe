#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/EventHandlers.h"

class UIGameplay;

// On the element strip: passes its pointer-down and drag events to the sandbox screen.
class ScrollElementEvent : public Engine::Behaviour, public Engine::IPointerDownHandler, public Engine::IDragHandler {
public:
    UIGameplay* uIGameplay = nullptr;

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void VisitFields(Engine::FieldVisitor& v) override;
};
