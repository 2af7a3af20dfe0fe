/*
 * Forwards pointer-down and drag events to the gameplay screen, which moves its tool panel along
 * with the strip; without a screen they are ignored.
 */
#include "MainGame/Scripts/UI/ScrollElementEvent.h"

#include "Engine/Resources/FieldVisitor.h"
#include "MainGame/Scripts/UI/UIGameplay.h"

void ScrollElementEvent::OnPointerDown(Engine::PointerEventData&)
{
    if (uIGameplay) {
        uIGameplay->BeginDragScrollview();
    }
}

void ScrollElementEvent::OnDrag(Engine::PointerEventData&)
{
    if (uIGameplay) {
        uIGameplay->DragScrollview();
    }
}

void ScrollElementEvent::VisitFields(Engine::FieldVisitor& v)
{
    Behaviour::VisitFields(v);
    v.Field("uIGameplay", uIGameplay);
}
