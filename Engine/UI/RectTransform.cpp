/*
 * Keeps two descriptions of a position in step: the anchored position stored here and the local
 * position in the Transform. Setters that affect the position first call Sync to take in any
 * direct move, then change their field, then let WriteLocalPosition derive the local position
 * again. lastLocal_ tells a direct move from a write made here, and lastParent_ holds the parent
 * rectangle that write was based on. The size is not stored but computed by rect() from the
 * parent's rectangle, so it follows the parent without a Sync.
 */
#include "Engine/UI/RectTransform.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

Rect RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    if (p) {
        if (auto* prt = p->gameObject()->GetComponent<RectTransform>()) return prt->rect();
    }
    // With an empty parent rectangle the anchors add nothing, so the size computed by rect() is
    // just sizeDelta.
    return Rect(0, 0, 0, 0);
}

// The pivot picks the point between the two anchors. For a parent from (-200, -100) with size
// 400x200, anchors (0, 0) to (1, 1) and pivot 0.5 give (0, 0), while both anchors at 0 give the
// parent's corner (-200, -100).
glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    const glm::vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parent.min() + parent.size() * a;
}

void RectTransform::Sync() const {
    const bool hasParent = transform()->parent() &&
                           transform()->parent()->gameObject()->GetComponent<RectTransform>() != nullptr;
    const Rect pr = hasParent ? parentRect() : Rect(0, 0, 0, 0);
    const glm::vec3 lp = transform()->localPosition();
    if (!synced_ || lp != lastLocal_) {
        // Moved directly (or first seen): the local position is the truth.
        const Rect basis = synced_ ? lastParent_ : pr;
        // The local position was set against the parent rectangle of the last sync, so that one is
        // subtracted; using the new rectangle would turn a parent resize into a change of the
        // anchored position.
        anchored_ = glm::vec2(lp) - (hasParent ? AnchorReference(basis) : glm::vec2(0));
        z_ = lp.z;
    }
    // Must be stored before WriteLocalPosition, which places the anchored position against
    // lastParent_.
    lastParent_ = pr;
    synced_ = true;
    WriteLocalPosition();
}

void RectTransform::WriteLocalPosition() const {
    const bool hasParent = transform()->parent() &&
                           transform()->parent()->gameObject()->GetComponent<RectTransform>() != nullptr;
    const glm::vec2 ref = hasParent ? AnchorReference(lastParent_) : glm::vec2(0);
    const glm::vec3 lp(anchored_ + ref, z_);
    if (lp != transform()->localPosition()) transform()->SetLocalPosition(lp);
    // Remembered even when the write was skipped, so the next Sync sees a difference only if
    // something else moved the Transform.
    lastLocal_ = lp;
}

glm::vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}
glm::vec3 RectTransform::anchoredPosition3D() const {
    Sync();
    return {anchored_.x, anchored_.y, z_};
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Sync();
    anchored_ = v;
    WriteLocalPosition();
}
void RectTransform::SetAnchoredPosition3D(glm::vec3 v) {
    Sync();
    anchored_ = {v.x, v.y};
    z_ = v.z;
    WriteLocalPosition();
}
void RectTransform::SetAnchorMin(glm::vec2 v) {
    Sync();
    anchorMin_ = v;
    WriteLocalPosition();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    Sync();
    anchorMax_ = v;
    WriteLocalPosition();
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    WriteLocalPosition();
}
void RectTransform::SetPivot(glm::vec2 v) {
    Sync();
    pivot_ = v;
    WriteLocalPosition();
}
void RectTransform::SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; }

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, sizeDelta
// 100 and anchored position 0, a new offset of -70 instead of -50 makes sizeDelta 120 and the
// position -10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    SetAnchoredPosition(anchoredPosition() + offset * (glm::vec2(1.0f) - pivot_));
}
void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    SetAnchoredPosition(anchoredPosition() + offset * pivot_);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    // Right and top are insets measured inwards, while offsetMax grows outwards, hence the signs.
    SetOffsetMax({-right, -top});
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    const Rect pr = parentRect();
    const int i = horizontal ? 0 : 1;
    const float parentSize = horizontal ? pr.width : pr.height;
    glm::vec2 sd = sizeDelta_;
    // Solves the size formula of rect() for sizeDelta: a size of 300 in a parent 400 wide with
    // anchors 0 to 1 needs -100.
    sd[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    sizeDelta_ = sd;
}

Rect RectTransform::rect() const {
    const Rect pr = parentRect();
    const glm::vec2 size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    // The origin is the pivot, so a width of 100 with pivot 0.5 runs from -50 to 50.
    return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    const Rect r = rect();
    const glm::mat4 m = transform()->localToWorldMatrix();
    out[0] = glm::vec3(m * glm::vec4(r.xMin(), r.yMin(), 0, 1));
    out[1] = glm::vec3(m * glm::vec4(r.xMin(), r.yMax(), 0, 1));
    out[2] = glm::vec3(m * glm::vec4(r.xMax(), r.yMax(), 0, 1));
    out[3] = glm::vec3(m * glm::vec4(r.xMax(), r.yMin(), 0, 1));
}

bool RectTransform::ContainsWorldPoint(glm::vec2 world) const {
    // Takes the Transform's own z, since the caller's point has none. The test below counts points
    // on the edges as inside.
    const glm::vec3 local = transform()->InverseTransformPoint(glm::vec3(world, transform()->position().z));
    const Rect r = rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::VisitFields(FieldVisitor& v) {
    // Brings in a direct move first, so the visitor sees the current anchored position.
    Sync();
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("pivot", pivot_);
    v.Field("sizeDelta", sizeDelta_);
    v.Field("anchoredPosition", anchored_);
    // A template gives the anchored position; the local position follows from it.
    synced_ = true;
    // Takes the present local position as already seen, so it is not read back over the visited
    // anchored position. Its z is kept because z is not among the visited fields.
    lastLocal_ = transform()->localPosition();
    z_ = lastLocal_.z;
    lastParent_ = parentRect();
    WriteLocalPosition();
}

} // namespace Engine
