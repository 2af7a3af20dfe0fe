/*
 * Pairs an object reference with the activation serial seen at construction, and tests both again
 * on each access.
 */
#include "Engine/Physics2D/Collider2DRef.h"

#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Scene/GameObject.h"

namespace Engine {

// The 0 stored for a null collider is never compared, because Get returns before it reaches the
// serial.
Collider2DRef::Collider2DRef(Collider2D* collider)
    : ref_(collider), serial_(collider ? collider->gameObject()->activationSerial() : 0) {}

Collider2D* Collider2DRef::Get() const {
    Collider2D* c = ref_.Get();
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    const GameObject* go = c->gameObject();
    return go->activeInHierarchy() && go->activationSerial() == serial_ ? c : nullptr;
}

GameObject* Collider2DRef::gameObject() const {
    Collider2D* c = Get();
    return c ? c->bodyObject() : nullptr;
}

Rigidbody2D* Collider2DRef::attachedRigidbody() const {
    Collider2D* c = Get();
    return c ? c->attachedRigidbody() : nullptr;
}

} // namespace Engine
