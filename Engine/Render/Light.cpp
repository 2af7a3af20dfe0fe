/*
 * Keeps the enabled lights in the order they were enabled: when the first is disabled the next
 * becomes main, and a light enabled again joins at the back.
 */
#include "Engine/Render/Light.h"

#include <algorithm>

#include "Engine/Resources/FieldVisitor.h"

namespace Engine {
namespace {
std::vector<Light*>& List() {
    static std::vector<Light*> list;
    return list;
}
} // namespace

Light* Light::main() { return List().empty() ? nullptr : List().front(); }
const std::vector<Light*>& Light::all() { return List(); }

void Light::OnEnable() { List().push_back(this); }
void Light::OnDisable() { std::erase(List(), this); }

void Light::VisitFields(FieldVisitor& v) {
    v.Field("color", color);
    v.Field("intensity", intensity);
}

} // namespace Engine
