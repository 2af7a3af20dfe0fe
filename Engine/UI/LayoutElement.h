#pragma once
#include "Engine/Scene/Behaviour.h"

namespace Engine {

// Sizes a layout group's child asks for (-1: not set, the child's own size is used).
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
    void VisitFields(FieldVisitor& v) override;
};

} // namespace Engine
