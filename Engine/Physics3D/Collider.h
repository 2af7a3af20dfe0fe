#pragma once
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Render/Bounds.h"
#include "Engine/Scene/Behaviour.h"

class btCollisionObject;
class btCollisionShape;
class btConvexShape;
class btTransform;

namespace Engine {

class Rigidbody;

// Who a Bullet collision object stands for; the overlap filter and the contact reader read it.
struct PhysicsOwner {
    Collider* collider = nullptr;  // the collider of an object of its own (static or trigger)
    Rigidbody* body = nullptr;     // the body it moves with (the body itself for its compound)
    uint32_t layers = 0;           // bits of the layers of the colliders it holds
    bool trigger = false;
    bool dynamic = false;
    bool staticContacts = false;   // a kinematic body that also meets static colliders
};

// A shape on an object. It joins the nearest enabled Rigidbody on its object or an ancestor as
// part of that body's compound, posed relative to it; without one it is static. A trigger never
// pushes: it reports overlaps. Sizes follow the object's lossy scale.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // When a collider this one touches has its shape rebuilt (a terrain chunk re-meshed after
    // a refresh), their contact starts again: an exit, then an enter. Off by default, where a
    // rebuilt collider keeps its pairs. For cutters that act on each contact's start.
    bool renewContactsOnRebuild() const { return renewContactsOnRebuild_; }
    void SetRenewContactsOnRebuild(bool on) { renewContactsOnRebuild_ = on; }
    // Moves on each time the shape is rebuilt.
    uint32_t shapeSerial() const { return shapeSerial_; }
    Rigidbody* attachedRigidbody() const { return body_; }

    // The world box around the shape.
    Bounds bounds() const;
    // The point of the shape nearest to p; p itself when it lies inside.
    glm::vec3 ClosestPoint(const glm::vec3& p) const;
    // A solid shape (rays that start inside it pass through it), not a triangle surface.
    virtual bool isConvex() const { return true; }

    void VisitFields(FieldVisitor& v) override;

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

    // The shape in its own frame (the object's rotation, origin at the centre), scaled by
    // `scale` (absolute lossy scale). `onBody`: it will be part of a body's compound.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool onBody) = 0;
    virtual glm::vec3 localCenter() const { return {0, 0, 0}; }
    // The nearest point of the built shape to a point given in the shape's frame.
    virtual glm::vec3 ShapeClosestPoint(const glm::vec3& local) const;
    // A setting that changes the shape: rebuilt before the next step or query.
    void ShapeChanged();
    btCollisionShape* shape() const { return shape_.get(); }
    glm::vec3 absLossyScale() const;

private:
    friend class PhysicsWorld3D;
    friend class Physics;
    friend class Rigidbody;
    friend class ContactTracker;

    // The shape's frame in world space: the object's rotation, origin at the scaled centre.
    btTransform Frame() const;
    void EnsureShape();

    bool isTrigger_ = false;
    bool renewContactsOnRebuild_ = false;
    // --- Kept by PhysicsWorld3D ---
    uint32_t shapeSerial_ = 0;
    bool registered_ = false;
    bool shapeDirty_ = true;
    bool homeDirty_ = true;      // body or own object to be (re)chosen
    Rigidbody* body_ = nullptr;  // attached body, when solid or trigger on one
    int listIndex_ = -1;         // in the world's collider list
    int childIndex_ = -1;        // in the body's solid list
    int layer_ = -1;
    uint64_t seenChange_ = ~0ull;
    glm::vec3 builtScale_{0, 0, 0};
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own object: static solid or trigger
    std::unique_ptr<btTransform> lastFrame_;     // own object's last pose (trigger sweeps)
    PhysicsOwner owner_;
    // --- Kept by ContactTracker: which contact callbacks its receivers override, this step ---
    uint32_t hearsStep_ = 0;
    uint8_t hears_ = 0;
};

} // namespace Engine
