#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Physics2D/Affine2D.h"
#include "Engine/Scene/Behaviour.h"

class b2Body;
class b2Fixture;

namespace Engine {

class Rigidbody2D;
class ShapeSet2D;

// Base of the 2-D colliders. A collider joins the nearest enabled Rigidbody2D on its object or
// an ancestor, as fixtures posed relative to that body (scale and mirroring included); without
// one it is static, on a static body of its own that follows its transform. Settings and
// transform changes reach the physics world before the next step and before any query.
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    glm::vec2 offset() const { return offset_; }
    void SetOffset(glm::vec2 offset);
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    // The body it has joined (null when static or not yet in the world).
    Rigidbody2D* attachedRigidbody() const { return attached_; }
    // The object carrying its body: the rigid body's object, or its own when static.
    GameObject* bodyObject() const;
    // Whether the world point lies inside one of its shapes.
    bool OverlapPoint(glm::vec2 point) const;
    // Order of creation: ties between equally near results go to the older collider.
    uint64_t creationOrder() const { return order_; }

    void VisitFields(FieldVisitor& v) override;

protected:
    Collider2D();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A setting of the shape changed: rebuild at the next sync.
    void ShapeChanged();
    // The collider's pieces in its own space, mapped by `toBody` (which includes the engine's
    // length scale).
    virtual void BuildShapes(const Affine2D& toBody, ShapeSet2D& out) const = 0;

private:
    friend class Physics2DWorld;
    friend class ContactQueue2D;
    friend class Rigidbody2D;
    struct Touch {
        Collider2D* other;
        int fixtures;  // touching fixture pairs between the two colliders
    };

    glm::vec2 offset_{0, 0};
    bool isTrigger_ = false;

    // World state, owned by Physics2DWorld.
    uint64_t order_;
    int worldIndex_ = -1;
    bool pending_ = false;
    bool warnedDegenerate_ = false;
    Rigidbody2D* attached_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a rigid body
    b2Body* fixtureBody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    uint64_t seenChange_ = ~0ull;
    Affine2D toBody_;
    int layer_ = -1;
    // Pairs this collider counts (only on the older collider of a pair).
    std::vector<Touch> touches_;
};

} // namespace Engine
