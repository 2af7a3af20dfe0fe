#pragma once
#include "Engine/Scene/Behaviour.h"

// The rectangle of the play area above the bottom controls; its children "left" and "right"
// mark the play area's sides.
class UIBoundary : public Engine::Behaviour {
public:
    // Bottom edge `alignBottom` units above the parent's bottom; the other edges on the parent's.
    void ResizeBoundary(float alignBottom);
};
