#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Physics3D/ContactTracker.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btConvexShape;
class btTransform;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;

namespace Engine {

class Collider;
class Rigidbody;
struct PhysicsOwner;

// The Bullet world behind the 3-D components (internal to Engine/Physics3D; game code uses
// Physics, Rigidbody and the colliders). Made on first use; it steps on the runtime's
// onPhysicsStep hook and sends contact reports on onContactDispatch.
class PhysicsWorld3D {
public:
    // Points closer than this count as touching.
    static constexpr float kContactOffset = 0.01f;

    static PhysicsWorld3D& Get();

    btDiscreteDynamicsWorld& world() { return *world_; }

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void BodyChanged(Rigidbody* b);

    // Transform writes, setting changes and attachments reach Bullet (before each step and
    // each query).
    void Sync();
    // Attachments and rebuilt shapes only.
    void SyncStructure();
    void Step();
    void DispatchContacts() { tracker_.Dispatch(); }

    const glm::vec3& gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& g);
    bool LayersCollide(int a, int b) const;
    void SetLayersCollide(int a, int b, bool collide);
    // Whether Bullet may pair the two objects at all: layers, and the body rules (a collision
    // needs a dynamic body or a kinematic one that asks for static contacts, a trigger any body;
    // static never meets static).
    bool MayPair(const PhysicsOwner& a, const PhysicsOwner& b) const;
    // The collider behind a Bullet object; `index` is a compound's child index.
    static Collider* ColliderOf(const btCollisionObject* object, int index);

    // The solid colliders of a body's compound.
    static const std::vector<Collider*>& SolidColliders(const Rigidbody& b);
    // Whether a convex query shape at `pose` touches the collider.
    static bool Overlaps(Collider* c, const btConvexShape* query, const btTransform& pose);

    // Default gravity and layer matrix, no pairs and no records (tests).
    void ResetForTesting();
    size_t pairCount() const { return tracker_.pairCount(); }
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

private:
    PhysicsWorld3D();
    void MakeBulletWorld();
    Rigidbody* FindBody(Collider* c) const;
    void Rehome(Collider* c, Rigidbody* body);
    void Detach(Collider* c);
    void WakeAround(const btCollisionObject* o);
    void RebuildBody(Rigidbody* b);
    void SyncCollider(Collider* c);
    void MoveOwnObject(Collider* c);
    void SweepTrigger(Collider* c, const void* from, const void* to);
    void BeforeStep(float dt);
    void AfterStep();
    void ReadContacts();
    // The collider's side was not simulated this step (a single-shape body asleep before the
    // step, or a static collider), so its contacts are the last step's.
    bool Quiet(const Collider* c) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    bool structureDirty_ = false;
    glm::vec3 gravity_{0, -9.81f, 0};
    uint32_t gravitySerial_ = 1;
    uint32_t stepCount_ = 1;
    uint32_t layerMasks_[32];
    struct Swept {
        Collider* trigger;
        Collider* other;
    };
    std::vector<Swept> swept_;
    std::vector<Collider*> sweepHits_;
    ContactTracker tracker_;
};

} // namespace Engine
