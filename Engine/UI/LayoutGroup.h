#pragma once
#include <vector>
#include <glm/vec2.hpp>

#include "Engine/Render/TextLayout.h"
#include "Engine/Scene/Behaviour.h"

namespace Engine {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    void VisitFields(FieldVisitor& v);
};

// Places its active children (those without ignoreLayout). Placed children are anchored to the
// group's upper-left corner. The layout pass runs Apply every frame before drawing.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void Apply() = 0;
    // The size that fits every child (content size fitters use it).
    virtual glm::vec2 PreferredSize() = 0;
    void VisitFields(FieldVisitor& v) override;

protected:
    void CollectChildren();
    static glm::vec2 ChildPreferred(RectTransform* child);
    static void Place(RectTransform* child, float x, float yFromTop, float w, float h);
    RectTransform* self();
    // 0, 0.5 or 1 along x and y (y: 0 top, 1 bottom) of the child alignment.
    glm::vec2 AlignmentFraction() const;

    std::vector<RectTransform*> children_;
};

} // namespace Engine
