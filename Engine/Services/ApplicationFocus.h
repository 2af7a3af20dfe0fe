#pragma once
#include "Engine/Core/Event.h"

namespace Engine {

// The application's pause and resume: on a phone the app going to the background and coming
// back, on a desktop the window losing and regaining focus. The windowed backend reports the
// changes; tests script them. Main thread only.
class ApplicationFocus {
public:
    // Raised with false when the app is paused (focus lost) and true when it resumes.
    static Event<bool>& onFocusChanged();
    static bool hasFocus();
    // Raises the event when the state changes; repeating the current state does nothing.
    static void SetFocus(bool focused);
    // Focus back on, every handler removed (tests).
    static void ResetForTesting();
};

} // namespace Engine
