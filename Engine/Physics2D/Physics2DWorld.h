#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_world_callbacks.h>
#include <glm/vec2.hpp>

#include "Engine/Physics2D/Affine2D.h"
#include "Engine/Physics2D/ContactQueue2D.h"
#include "Engine/Physics2D/ShapeSet2D.h"

class b2Body;
class b2World;

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// The one 2-D physics world behind Physics2D and the components: it owns the engine's world,
// keeps bodies and fixtures in line with the objects (pending changes and transform writes are
// pushed before every step and query), steps it on the runtime's physics hook, writes moving
// bodies back and dispatches contacts on the contact hook. Its state is its own: the 3-D layer
// shares none of it.
class Physics2DWorld final : public b2ContactFilter {
public:
    static Physics2DWorld& Get();

    // Null until the first body or collider joins.
    b2World* world() { return world_.get(); }
    void Sync(bool forStep);
    void Step();
    void DispatchContacts() { contacts_.Dispatch(); }

    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb, bool destroying);
    void ApplyBodyType(Rigidbody2D* rb);
    void UpdateMass(Rigidbody2D* rb);
    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c, bool destroying);
    void MarkCollider(Collider2D* c);

    // Whether a query on the mask sees the collider.
    bool Accepts(const Collider2D* c, uint32_t mask) const;
    static Collider2D* ColliderOf(class b2Fixture* f);

    glm::vec2 gravity() const { return gravity_; }
    void SetGravity(glm::vec2 g);
    bool hitTriggers = true;
    uint32_t layerMask(int layer) const { return layer >= 0 && layer < 32 ? matrix_[layer] : 0; }
    void SetLayerMask(int layer, uint32_t mask);

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    Physics2DWorld();
    void EnsureWorld();
    void EnableBody(Rigidbody2D* rb);
    void RebuildCollider(Collider2D* c);
    void DestroyFixtures(Collider2D* c);
    void Detach(Collider2D* c);
    Rigidbody2D* ResolveBody(const Collider2D* c) const;
    void MarkSubtree(const Transform* t);
    void PullBodyPose(Rigidbody2D* rb);
    void CheckCollider(Collider2D* c, bool forStep);
    void WriteBack();
    void RefilterAll();

    bool TransformsWrittenSinceLastSync();
    // The world's lists of bodies and colliders: each item knows its place, removal swaps the
    // last one in.
    template <class T>
    static void Enlist(std::vector<T*>& list, T* item);
    template <class T>
    static void Delist(std::vector<T*>& list, T* item);
    // Takes a destroyed item out of a pending list.
    template <class T>
    static void Forget(std::vector<T*>& pending, T* item);

    std::unique_ptr<b2World> world_;
    ContactQueue2D contacts_;
    // A transform of its own whose write serial tells whether any transform was written since.
    std::shared_ptr<GameObject> serialProbe_;
    uint64_t lastProbeSerial_ = 0;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Rigidbody2D*> pendingBodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> pendingColliders_;
    ShapeSet2D shapes_;
    glm::vec2 gravity_{0, -9.81f};
    uint32_t matrix_[32];
};

} // namespace Engine
