#pragma once
#include "Engine/Render/Color.h"

namespace Engine {

// Scene-wide drawing settings: the ambient (sky) colour that every lit surface gets.
class RenderSettings {
public:
    static const Color& ambientLight();
    static void SetAmbientLight(const Color& c);
    // Back to the start value (tests, scene resets).
    static void Reset();
};

} // namespace Engine
