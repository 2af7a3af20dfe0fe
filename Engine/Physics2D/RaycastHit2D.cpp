/*
 * Finds the transform of the object hit, null without an object.
 */
#include "Engine/Physics2D/RaycastHit2D.h"

#include "Engine/Scene/GameObject.h"

namespace Engine {

Transform* RaycastHit2D::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

} // namespace Engine
