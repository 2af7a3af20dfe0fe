#pragma once
#include <cstdint>

#include "Engine/Scene/Object.h"

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// A collider as a query or a contact saw it. It reads as gone once the collider is destroyed
// or disabled, or its object has left the world since (despawned, or despawned and handed out
// again by a pool), so code that despawns while walking a result skips what it removed.
class Collider2DRef {
public:
    Collider2DRef() = default;
    explicit Collider2DRef(Collider2D* collider);

    // Null once gone.
    Collider2D* Get() const;
    Collider2D* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Collider2DRef& o) const { return Get() == o.Get(); }

    // The object carrying the collider's body (its own object when it has no rigid body); null
    // once gone.
    GameObject* gameObject() const;
    Rigidbody2D* attachedRigidbody() const;

private:
    ObjectRef<Collider2D> ref_;
    uint32_t serial_ = 0;
};

} // namespace Engine
