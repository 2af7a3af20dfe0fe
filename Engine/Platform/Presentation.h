#pragma once
#include <string>

namespace Engine {

class Backend;

struct PresentationOptions {
    // Write the drawn frame with this number (1 = the first) to a PNG; empty: none.
    std::string screenshotPath;
    long long screenshotFrame = 1;
    // A JSON input script that replaces the device; empty: the device.
    std::string scriptPath;
    // Builds the sample screen (text, buttons, a slider) on the first frame.
    bool sampleScreen = false;
    // No sound device even when one exists.
    bool silentAudio = false;
};

// Plugs a backend into the frame loop: input is read at step 1 (the device's events or a
// script, then the UI's pointer events), the frame is drawn at step 6 (cameras, then canvases)
// and written to a PNG when asked; sound starts on the device or silently.
class Presentation {
public:
    static bool Attach(Backend* backend, const PresentationOptions& options);
    static void Detach();
    static bool screenshotWritten();
};

} // namespace Engine
