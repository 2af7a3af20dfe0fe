/*
 * Forwards a component's identity queries to the GameObject holding it, so they need the owner
 * link set on attachment; the base class visits no settings.
 */
#include "Engine/Scene/Component.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }
void Component::VisitFields(FieldVisitor&) {}

} // namespace Engine
