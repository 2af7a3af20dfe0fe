#pragma once
#include "Engine/Core/Event.h"

namespace Engine {

class SpriteBatch;

// Draws one frame: every enabled camera by depth, into its target texture or the screen (clear,
// then the opaque meshes nearest first with the depth buffer, then the other renderers back to
// front), then the overlays (the UI canvases) over the whole screen. Nothing without a context.
class FrameRenderer {
public:
    static void Render();
    // Overlays drawn after the cameras, in pixel coordinates (y up) of the whole screen.
    static Event<SpriteBatch&>& onOverlay();
    static SpriteBatch& batch();
    // Draw calls of the last rendered frame.
    static int lastDrawCalls();
    // Frees the batch's GL objects (before the context goes).
    static void ReleaseGpu();
};

} // namespace Engine
