/*
 * Hands the ignore flag and the preferred and flexible sizes to a FieldVisitor, each under its
 * member's name.
 */
#include "Engine/UI/LayoutElement.h"

#include "Engine/Resources/FieldVisitor.h"

namespace Engine {

void LayoutElement::VisitFields(FieldVisitor& v) {
    v.Field("ignoreLayout", ignoreLayout);
    v.Field("preferredWidth", preferredWidth);
    v.Field("preferredHeight", preferredHeight);
    v.Field("flexibleWidth", flexibleWidth);
    v.Field("flexibleHeight", flexibleHeight);
}

} // namespace Engine
