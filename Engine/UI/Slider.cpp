/*
 * Turns a pointer position into a fraction along the track, the fraction into a value, and the
 * value back into anchors that place the fill and the handle. Changes by pointer or setter end in
 * Set, which limits the value, redraws and raises the event only if the value really changed.
 * Because Set returns early otherwise, callers that alter the range call UpdateVisuals themselves.
 */
#include "Engine/UI/Slider.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {
namespace {
struct DirEntry {
    SliderDirection value;
    const char* name;
};
constexpr DirEntry kDirs[] = {{SliderDirection::LeftToRight, "LeftToRight"},
                              {SliderDirection::RightToLeft, "RightToLeft"},
                              {SliderDirection::BottomToTop, "BottomToTop"},
                              {SliderDirection::TopToBottom, "TopToBottom"}};

// nearbyint follows the current rounding mode, so it is set to nearest-even for this call and then
// restored for other code: 2.5 gives 2 and 3.5 gives 4.
float RoundHalfEven(float v) {
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float r = std::nearbyint(v);
    std::fesetround(mode);
    return r;
}
} // namespace

void Slider::OnEnable() {
    Selectable::OnEnable();
    // VisitFields writes the members directly, so the value is brought into range here, without an
    // event. The visuals need their own call because Set skips them for an unchanged value.
    Set(value_, false);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // std::clamp needs ordered bounds, and the limits may be given in reverse.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = RoundHalfEven(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float nv = ClampValue(v);
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) return 0;
    // Works for reversed limits too: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}
void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + (maxValue_ - minValue_) * v); }

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // A new limit can push the value and so raise the event: at value 5, a minimum of 8 makes it
    // 8.
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    // Even an unchanged value sits at another fraction now: 5 moves from 0.5 to 0.25 when the
    // maximum goes from 10 to 20.
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int ax = vertical ? 1 : 0;
    if (fillRect) {
        // Only the anchors along the slider's axis are replaced; those across it keep their
        // values.
        glm::vec2 mn = fillRect->anchorMin(), mx = fillRect->anchorMax();
        if (reverse) {
            // A reversed fill grows from the far end: 0.25 covers 0.75 to 1.
            mn[ax] = 1 - n;
            mx[ax] = 1;
        } else {
            mn[ax] = 0;
            mx[ax] = n;
        }
        fillRect->SetAnchors(mn, mx);
    }
    if (handleRect) {
        glm::vec2 mn = handleRect->anchorMin(), mx = handleRect->anchorMax();
        // Equal anchors make the handle a point on the track, so its length along the axis comes
        // from its sizeDelta alone.
        mn[ax] = mx[ax] = reverse ? 1 - n : n;
        handleRect->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    // The track is the handle's (or fill's) parent, else the slider itself.
    RectTransform* track = nullptr;
    if (handleRect && handleRect->transform()->parent()) track = handleRect->transform()->parent()->gameObject()->GetComponent<RectTransform>();
    if (!track && fillRect && fillRect->transform()->parent()) track = fillRect->transform()->parent()->gameObject()->GetComponent<RectTransform>();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    const glm::vec3 local = track->transform()->InverseTransformPoint(glm::vec3(screen, track->transform()->position().z));
    const Rect r = track->rect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // r.x and r.y are the track's lower edges relative to its pivot. On a track 200 wide starting
    // at -100, a local x of -50 gives 0.25. The size test avoids dividing by zero.
    float n = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0) : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    n = std::clamp(n, 0.0f, 1.0f);
    if (reverse) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base call returns silently when not interactable, so the value needs its own check.
    if (!IsInteractable()) return;
    SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    SetFromPointer(e.position);
}

void Slider::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
    v.Enum("direction", direction, kDirs);
    v.Field("minValue", minValue_);
    v.Field("maxValue", maxValue_);
    v.Field("wholeNumbers", wholeNumbers_);
    v.Field("value", value_);
}

} // namespace Engine
