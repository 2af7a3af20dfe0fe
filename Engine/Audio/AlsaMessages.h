#pragma once

namespace Engine {

// ALSA prints its own errors on the terminal, a dozen lines for one missing sound card, while
// SDL tries its devices. Silencing them leaves the one warning AudioSystem gives for a device
// that does not open. ALSA is loaded the way SDL loads it (at run time), so a machine without
// it needs nothing here.
class AlsaMessages {
public:
    // Idempotent; does nothing when ALSA is not installed.
    static void Silence();
};

} // namespace Engine
