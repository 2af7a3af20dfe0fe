#pragma once

namespace Engine {

class Backend;

// The desktop's stand-ins for the platform's own dialogs: the consent form and the store's review
// flow, shown as a SimulatedDialog. Without them (headless runs, tests that script the outcomes)
// the consent form leaves its scripted status and the review flow ends at once.
class PlatformDialogs {
public:
    // Installs the dialogs when the backend draws frames (a window or an offscreen context);
    // with no backend or a headless one, removes them. Returns whether they are installed.
    static bool InstallFor(const Backend* backend);
    static void Install();
    static void Uninstall();
};

} // namespace Engine
