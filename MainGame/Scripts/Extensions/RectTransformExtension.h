#pragma once
#include "MainGame/Scripts/Extensions/VectorExtension.h"

namespace Engine {
class RectTransform;
}

namespace OrvFramework {

// Per-component changes of a rectangle; NaN (VectorExtension::Keep) keeps a component.
class RectTransformExtension {
public:
    static constexpr float Keep = VectorExtension::Keep;

    // With newZ NaN the 2-D anchored position changes; otherwise the 3-D one with newZ.
    static void ChangeAnchorPos(Engine::RectTransform* origin, float newX, float newY, float newZ = Keep);
    static void ChangeSizeDelta(Engine::RectTransform* origin, float width, float height);
};

} // namespace OrvFramework
