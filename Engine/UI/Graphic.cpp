/*
 * Gives drawable UI components their rectangle, default hit test and final colour. The tint is
 * left out of the visited fields.
 */
#include "Engine/UI/Graphic.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

void Graphic::Awake() {
    // Added only when absent, so a rectangle already set up on the object is kept.
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

bool Graphic::Raycast(glm::vec2 world) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsWorldPoint(world);
}

Color32 Graphic::FinalColor(float alpha) const {
    Color c = color_ * tint_;
    c.a *= alpha;
    return c.ToColor32();
}

void Graphic::VisitFields(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget);
}

} // namespace Engine
