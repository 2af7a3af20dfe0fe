/*
 * Derives the transform from `gameObject`, giving null when that is null.
 */
#include "Engine/Physics2D/Collision2D.h"

#include "Engine/Scene/GameObject.h"

namespace Engine {

Transform* Collision2D::transform() const { return gameObject ? gameObject->transform() : nullptr; }

} // namespace Engine
