/*
 * Works out a scale factor from the screen size and stores it in the Canvas on the same object.
 * Canvas::FitToScreen divides by that factor, so Apply has to come before it for a new value to
 * show in the same pass.
 */
#include "Engine/UI/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "Engine/Platform/Screen.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Canvas.h"

namespace Engine {
namespace {
struct ModeEntry {
    ScaleMode value;
    const char* name;
};
constexpr ModeEntry kModes[] = {{ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                                {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
} // namespace

// Blending logarithms makes doubling and halving cancel out. With a reference of 1080 x 2520, a
// screen of 2160 x 2520 gives lw = 1 and lh = 0, so match 0 returns 2, match 1 returns 1 and match
// 0.5 about 1.41. A size of zero or less returns 1, as its logarithm would be unusable.
float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    const float lw = std::log2(w / referenceResolution.x);
    const float lh = std::log2(h / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(lw + (lh - lw) * m);
}

void CanvasScaler::Apply() {
    if (auto* c = GetComponent<Canvas>()) {
        c->SetScaleFactor(ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
    }
}

void CanvasScaler::VisitFields(FieldVisitor& v) {
    v.Enum("uiScaleMode", uiScaleMode, kModes);
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("scaleFactor", scaleFactor);
}

} // namespace Engine
