/*
 * Keeps one process-wide focus flag, initially true, and raises an event with the new value when
 * SetFocus changes it.
 */
#include "Engine/Services/ApplicationFocus.h"

namespace Engine {
namespace {
bool& Focused() {
    static bool focused = true;
    return focused;
}
} // namespace

Event<bool>& ApplicationFocus::onFocusChanged() {
    static Event<bool> event;
    return event;
}

bool ApplicationFocus::hasFocus() { return Focused(); }

void ApplicationFocus::SetFocus(bool focused) {
    if (Focused() == focused) return;
    // Stored before the event is raised, so handlers that call hasFocus() read the new state.
    Focused() = focused;
    onFocusChanged()(focused);
}

void ApplicationFocus::ResetForTesting() {
    Focused() = true;
    onFocusChanged().Clear();
}

} // namespace Engine
