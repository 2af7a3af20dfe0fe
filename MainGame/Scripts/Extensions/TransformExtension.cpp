/*
 * Edits transforms in place and offers lookups and button wiring on their hierarchy. The Change
 * methods read the present vector, let VectorExtension replace the components that are not NaN,
 * and write the whole vector back through the matching setter. The LookAt methods reduce two
 * positions to a unit direction and assign it to one axis. Searches by name are passed on to
 * TransformUltil.
 */
#include "MainGame/Scripts/Extensions/TransformExtension.h"

#include <glm/geometric.hpp>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Button.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"

namespace OrvFramework {

using Engine::Transform;

void TransformExtension::ChangePosition(Transform* origin, float newX, float newY, float newZ) {
    origin->SetPosition(VectorExtension::ChangeMember(origin->position(), newX, newY, newZ));
}
void TransformExtension::ChangeLocalPosition(Transform* origin, float newX, float newY, float newZ) {
    origin->SetLocalPosition(VectorExtension::ChangeMember(origin->localPosition(), newX, newY, newZ));
}
void TransformExtension::ChangeEulerAngle(Transform* origin, float newX, float newY, float newZ) {
    origin->SetEulerAngles(VectorExtension::ChangeMember(origin->eulerAngles(), newX, newY, newZ));
}
void TransformExtension::ChangeLocalEulerAngle(Transform* origin, float newX, float newY, float newZ) {
    origin->SetLocalEulerAngles(VectorExtension::ChangeMember(origin->localEulerAngles(), newX, newY, newZ));
}
void TransformExtension::ChangeLocalScale(Transform* origin, float newX, float newY, float newZ) {
    origin->SetLocalScale(VectorExtension::ChangeMember(origin->localScale(), newX, newY, newZ));
}

// Works in world units first: components left at Keep take the present world scale, so the
// division below turns them back into local values as well.
void TransformExtension::ChangeWorldScale(Transform* origin, float newX, float newY, float newZ) {
    glm::vec3 wanted = VectorExtension::ChangeMember(origin->lossyScale(), newX, newY, newZ);
    // World scale is treated as parent scale times local scale, per axis: a wanted 6 under a
    // parent scaled by 2 gives a local 3. Each axis of the parent's scale must be nonzero. Without
    // a parent, local and world scale coincide.
    if (const Transform* parent = origin->parent()) wanted /= parent->lossyScale();
    origin->SetLocalScale(wanted);
}

Transform* TransformExtension::FindTransformRecursive(const Transform* origin, std::string_view objectname) {
    return TransformUltil::FindTransformRecursive(origin, objectname);
}
Transform* TransformExtension::FindParentRecursive(const Transform* origin, std::string_view objectname) {
    return TransformUltil::FindParentRecursive(origin, objectname);
}

namespace {
// Drops the origin's z before subtracting, so the result lies in the XY plane. An origin at (1, 1,
// 5) with target (4, 5) gives d = (3, 4), length 5 and direction (0.6, 0.8, 0).
glm::vec3 PlanarDirection(const Transform* origin, const glm::vec2& target) {
    const glm::vec2 d = target - glm::vec2(origin->position());
    const float len = glm::length(d);
    // Coinciding points have length 0; the zero vector replaces a division by zero and is what the
    // callers test for.
    return len > 0 ? glm::vec3(d / len, 0) : glm::vec3(0);
}
// Full 3-D counterpart of PlanarDirection, with the same zero vector result for coinciding
// positions.
glm::vec3 Direction(const Transform* origin, const Transform* target) {
    const glm::vec3 d = target->position() - origin->position();
    const float len = glm::length(d);
    return len > 0 ? d / len : glm::vec3(0);
}
} // namespace

// A target at the object's own position gives no direction and leaves the rotation alone.
void TransformExtension::LookAtPivotX(Transform* origin, const glm::vec2& target) {
    const glm::vec3 d = PlanarDirection(origin, target);
    if (d != glm::vec3(0)) origin->SetRight(d);
}
void TransformExtension::LookAtPivotY(Transform* origin, const glm::vec2& target) {
    const glm::vec3 d = PlanarDirection(origin, target);
    if (d != glm::vec3(0)) origin->SetForward(d);
}
void TransformExtension::LookAtPivotX(Transform* origin, const Transform* target) {
    const glm::vec3 d = Direction(origin, target);
    if (d != glm::vec3(0)) origin->SetRight(d);
}
void TransformExtension::LookAtPivotY(Transform* origin, const Transform* target) {
    const glm::vec3 d = Direction(origin, target);
    if (d != glm::vec3(0)) origin->SetUp(d);
}
void TransformExtension::LookAtPivotZ(Transform* origin, const Transform* target) {
    const glm::vec3 d = Direction(origin, target);
    if (d != glm::vec3(0)) origin->SetForward(d);
}

// A failed search leaves the button null too, so both failures share one exit, and the callback is
// then dropped without being stored.
bool TransformExtension::AddOnClickEventToButton(Transform* origin, std::string_view btName,
                                                 std::function<void()> _onclickEvent) {
    Transform* child = TransformUltil::FindTransformRecursive(origin, btName);
    auto* button = child ? child->gameObject()->GetComponent<Engine::Button>() : nullptr;
    if (!button) return false;
    button->onClick.Add(std::move(_onclickEvent));
    return true;
}

// Destroys the children's game objects rather than just their transforms; the origin itself stays.
void TransformExtension::ClearChilds(Transform* origin) {
    for (Transform* child : origin->children()) Engine::Object::Destroy(child->gameObject());
}

} // namespace OrvFramework
