/*
 * A component that lets code subscribe to pointer events without writing a handler class. It
 * implements the handler interfaces so that event dispatch finds it, and each override only maps
 * its call to an EventTriggerType. They all end in Raise, which passes the same event data by
 * reference to the matching listeners, so a change made by one is seen by the next.
 */
#pragma once
#include <functional>
#include <deque>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/UI/EventHandlers.h"

namespace Engine {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

// Forwards pointer events of its object to listeners by event type.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // Several entries may share an eventID; AddListener appends a new one rather than extending an
    // old one.
    struct Entry {
        EventTriggerType eventID;
        Event<PointerEventData&> callback;
    };
    // Appending to a deque leaves references to its elements valid, so the callback being invoked
    // stays in place, where a vector could move it.
    std::deque<Entry> triggers;  // a deque: listeners may add entries while one runs

    // Appends an entry for the type whose listener is the callback.
    void AddListener(EventTriggerType type, std::function<void(PointerEventData&)> callback);

    void OnPointerEnter(PointerEventData& e) override { Raise(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Raise(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Raise(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Raise(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Raise(EventTriggerType::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Raise(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Raise(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Raise(EventTriggerType::EndDrag, e); }

private:
    void Raise(EventTriggerType type, PointerEventData& e);
};

} // namespace Engine
