#pragma once
#include <cstdint>

namespace Engine {

// What the drawing code needs to know about the GL context: whether one is current, and a
// generation number so that objects made under an earlier context never free or reuse its names.
class Graphics {
public:
    static bool HasContext();
    static uint64_t contextGeneration();
    // Called by the platform backend when it makes or drops its context.
    static void ContextCreated();
    static void ContextLost();

    // Draw calls issued since the last ResetStats (the benchmark and tests read it).
    static int drawCalls();
    static void CountDrawCall();
    static void ResetStats();
};

} // namespace Engine
