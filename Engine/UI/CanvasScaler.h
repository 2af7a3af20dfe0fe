#pragma once
#include <glm/vec2.hpp>

#include "Engine/Scene/Behaviour.h"

namespace Engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Sets its canvas's scale factor: constant, or from a reference resolution, matching the width
// (match 0), the height (match 1) or a blend of both on a logarithmic scale.
class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080, 2520};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;

    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    void Apply();
    void VisitFields(FieldVisitor& v) override;
};

} // namespace Engine
