/*
 * Arranges children one after another along a main axis, with the same code for rows and columns.
 * The index ax (0 for x, 1 for y) picks the main component of each vector and cross picks the
 * other. PreferredSize adds sizes up along the axis and takes the largest across it, while Apply
 * turns leftover room into wider slots or an alignment offset and hands each child to Place.
 */
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/UI/RectTransform.h"

namespace Engine {

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    CollectChildren();
    const int ax = vertical_ ? 1 : 0, cross = 1 - ax;
    float along = 0, across = 0;
    for (RectTransform* c : children_) {
        const glm::vec2 p = ChildPreferred(c);
        along += p[ax];
        across = std::max(across, p[cross]);
    }
    // The check matters because size() is unsigned: 0 - 1 would wrap round to a huge gap count.
    if (!children_.empty()) along += spacing * static_cast<float>(children_.size() - 1);
    glm::vec2 out;
    out[ax] = along;
    out[cross] = across;
    out.x += static_cast<float>(padding.left + padding.right);
    out.y += static_cast<float>(padding.top + padding.bottom);
    return out;
}

void HorizontalOrVerticalLayoutGroup::Apply() {
    RectTransform* rt = self();
    if (!rt) return;
    CollectChildren();
    if (children_.empty()) return;
    // CollectChildren rebuilds the list on each pass, so the reversal does not undo itself on the
    // next one.
    if (reverseArrangement) std::reverse(children_.begin(), children_.end());
    const Rect r = rt->rect();
    const int ax = vertical_ ? 1 : 0, cross = 1 - ax;
    const glm::vec2 inner(r.width - static_cast<float>(padding.left + padding.right),
                          r.height - static_cast<float>(padding.top + padding.bottom));
    const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    const size_t n = children_.size();
    float total = spacing * static_cast<float>(n - 1);
    for (RectTransform* c : children_) total += ChildPreferred(c)[ax];
    // Held at zero when the children overflow; they then start at the padding edge and run past
    // the far side at their preferred sizes.
    const float spare = std::max(0.0f, inner[ax] - total);
    // An inner width of 300 with children of 100 and 50 and spacing 10 leaves 140 spare, or 70
    // each: the slots are 170 and 120 wide and start at 0 and 180.
    const float extra = expandAlong ? spare / static_cast<float>(n) : 0.0f;
    const glm::vec2 align = AlignmentFraction();
    const float alignAlong = vertical_ ? align.y : align.x;
    const float alignCross = vertical_ ? align.x : align.y;
    // Expanded slots already use up the spare room, so only unexpanded children are shifted as a
    // block.
    float pos = expandAlong ? 0.0f : spare * alignAlong;
    for (RectTransform* c : children_) {
        const glm::vec2 pref = ChildPreferred(c);
        float sizeAlong = pref[ax], slot = pref[ax] + extra;
        if (controlAlong) sizeAlong = slot;
        float sizeCross = pref[cross];
        // Stretching across the axis takes both flags; with control alone the child gets its
        // preferred size.
        if (controlCross && expandCross) sizeCross = inner[cross];
        // A child narrower than its slot is aligned inside it: 100 in a slot of 170, centred,
        // moves by 35.
        const float offAlong = pos + (slot - sizeAlong) * alignAlong;
        const float offCross = (inner[cross] - sizeCross) * alignCross;
        glm::vec2 size, at;
        size[ax] = sizeAlong;
        size[cross] = sizeCross;
        at[ax] = offAlong;
        at[cross] = offCross;
        Place(c, static_cast<float>(padding.left) + at.x, static_cast<float>(padding.top) + at.y, size.x, size.y);
        pos += slot + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("spacing", spacing);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
    v.Field("reverseArrangement", reverseArrangement);
}

} // namespace Engine
