#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Engine {

// Fits its rectangle to the screen's safe area (anchors from the safe area over the screen,
// no offsets); its children lay out inside it. Place it directly under a root canvas.
class SafeArea : public Behaviour {
public:
    void Apply();

protected:
    void OnEnable() override { Apply(); }
};

} // namespace Engine
