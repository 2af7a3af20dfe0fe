/*
 * Holds what the concrete layout groups share: gathering the children that take part, reading the
 * sizes they want and placing them. A pass must call CollectChildren before it reads children_, a
 * list of raw pointers rebuilt on each call.
 */
#include "Engine/UI/LayoutGroup.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/LayoutElement.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

void RectOffset::VisitFields(FieldVisitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
}

void LayoutGroup::VisitFields(FieldVisitor& v) {
    v.Record("padding", padding);
    v.Enum("childAlignment", childAlignment, kTextAnchorNames);
}

RectTransform* LayoutGroup::self() { return GetComponent<RectTransform>(); }

void LayoutGroup::CollectChildren() {
    children_.clear();
    for (Transform* t : transform()->children()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = go->GetComponent<LayoutElement>(); le && le->isActiveAndEnabled() && le->ignoreLayout) continue;
        children_.push_back(rt);
    }
}

glm::vec2 LayoutGroup::ChildPreferred(RectTransform* child) {
    glm::vec2 size = child->rect().size();
    if (auto* le = child->gameObject()->GetComponent<LayoutElement>(); le && le->isActiveAndEnabled()) {
        // Each axis falls back to the current size separately, and 0 counts as a set size.
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

void LayoutGroup::Place(RectTransform* child, float x, float yFromTop, float w, float h) {
    child->SetAnchors({0, 1}, {0, 1});
    child->SetSizeDelta({w, h});
    const glm::vec2 p = child->pivot();
    // Positions the pivot, with y pointing up: x 10, top 20 and size 100 by 50 with a central
    // pivot give (60, -45).
    child->SetAnchoredPosition({x + p.x * w, -(yFromTop + (1.0f - p.y) * h)});
}

glm::vec2 LayoutGroup::AlignmentFraction() const {
    // Relies on TextAnchor running row by row from the top, three to a row: value 5 gives 1 and
    // 0.5.
    const int a = static_cast<int>(childAlignment);
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

} // namespace Engine
