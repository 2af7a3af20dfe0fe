#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Engine {

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its rectangle to what its layout group (or text) prefers, on each axis that asks.
class ContentSizeFitter : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Apply();
    void VisitFields(FieldVisitor& v) override;
};

} // namespace Engine
