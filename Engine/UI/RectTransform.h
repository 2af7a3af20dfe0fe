#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/Render/Rect.h"
#include "Engine/Scene/Component.h"

namespace Engine {

// The rectangle of a UI object, placed in its parent's rectangle by anchors (fractions of the
// parent), a pivot (fraction of itself) and an anchored position (from the anchors' reference
// point to the pivot). Its size is the anchors' span plus sizeDelta. It lives beside the object's
// Transform and writes the Transform's local position; a local position set directly (a tween)
// is read back as the new anchored position. When the parent's rectangle changes, the anchored
// position is kept.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    glm::vec3 anchoredPosition3D() const;
    // Corners relative to the anchors: offsetMin = lower-left, offsetMax = upper-right.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetAnchoredPosition3D(glm::vec3 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Stretch over the parent with the given insets (all zero: fill it).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    // The rectangle in local units, relative to the pivot.
    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    // The rectangle of the parent (its RectTransform's, or this one's own size for a root).
    Rect parentRect() const;
    // Whether a world point (z ignored) falls in the rectangle.
    bool ContainsWorldPoint(glm::vec2 world) const;

    // Follows the parent and picks up direct moves of the Transform (the layout pass calls it).
    void Sync() const;

    void VisitFields(FieldVisitor& v) override;

private:
    glm::vec2 AnchorReference(const Rect& parent) const;
    void WriteLocalPosition() const;

    glm::vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100, 100};
    mutable glm::vec2 anchored_{0, 0};
    mutable float z_ = 0;
    mutable Rect lastParent_{};
    mutable glm::vec3 lastLocal_{0, 0, 0};
    mutable bool synced_ = false;
};

} // namespace Engine
