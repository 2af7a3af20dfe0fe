/*
 * Derives the bar's horizontal anchors from the clock on each update, so no sweep state is stored
 * and the motion cannot drift.
 */
#include "MainGame/Scripts/UI/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Time.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"

void LoadingBar::SegmentAt(double seconds, float segment, float period, float& left, float& right) {
    const float width = std::clamp(segment, 0.05f, 1.0f);
    // A period of zero or less falls back to one second, which keeps fmod from dividing by zero.
    const double cycle = period > 0 ? static_cast<double>(period) : 1.0;
    // At 1.5 s with segment 0.3 and period 1.2 the phase is 0.25, so start is -0.3 + 0.25 * 1.3 =
    // 0.025 and the segment spans 0.025 to 0.325.
    const float phase = static_cast<float>(std::fmod(std::max(seconds, 0.0), cycle) / cycle);
    // The segment enters at the left edge and leaves at the right one.
    const float start = -width + phase * (1.0f + width);
    left = std::clamp(start, 0.0f, 1.0f);
    right = std::clamp(start + width, 0.0f, 1.0f);
}

void LoadingBar::Update() {
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) return;
    float left = 0, right = 0;
    SegmentAt(Engine::Time::unscaledTime(), segment, period, left, right);
    rect->SetAnchors({left, rect->anchorMin().y}, {right, rect->anchorMax().y});
}

void LoadingBar::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Field("segment", segment);
    visitor.Field("period", period);
}
