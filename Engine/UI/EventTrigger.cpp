/*
 * Stores listeners as entries tagged with an event type and, when an event arrives, invokes the
 * matching ones in the order they were added.
 */
#include "Engine/UI/EventTrigger.h"

namespace Engine {

void EventTrigger::AddListener(EventTriggerType type, std::function<void(PointerEventData&)> callback) {
    triggers.push_back({type, {}});
    triggers.back().callback.Add(std::move(callback));
}

// The size is read again on each turn, so a matching entry appended by a listener still runs for
// this event.
void EventTrigger::Raise(EventTriggerType type, PointerEventData& e) {
    // Index walk: a listener may add entries.
    for (size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
    }
}

} // namespace Engine
