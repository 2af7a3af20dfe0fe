/*
 * Turns Box2D's contact callbacks into queued records and later replays them as trigger and
 * collision callbacks on behaviours. BeginContact and EndContact count touching fixture pairs, so
 * that only a pair's first touch and last release reach Push. Push copies velocities, points and
 * activation serials at once, because the contact belongs to Box2D and may be gone by the time of
 * delivery. Dispatch then offers each record to side a and after it to side b, and Deliver
 * compares the saved serials with the live objects before each callback.
 */
#include "Engine/Physics2D/ContactQueue2D.h"

#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Physics2DWorld.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LifeCycle.h"

namespace Engine {
namespace {

constexpr float k = Physics2D::kLengthScale;

// Logs whatever a callback throws instead of passing it on, so one failing behaviour doesn't keep
// the others from getting theirs.
template <class F>
void Guarded(Behaviour* b, const char* step, F call) {
    Runtime::CallbackScope scope;
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(step) + " of " + LifeCycle::TypeName(typeid(*b)) + " on '" + b->name() + "' failed: " + e.what());
    } catch (...) {
        Debug::LogError(std::string(step) + " of " + LifeCycle::TypeName(typeid(*b)) + " on '" + b->name() + "' failed");
    }
}

} // namespace

// The pair's counter lives on its older collider.
bool ContactQueue2D::Pair(b2Contact* contact, Collider2D*& a, Collider2D*& b, Collider2D*& older, Collider2D*& newer) {
    a = Physics2DWorld::ColliderOf(contact->GetFixtureA());
    b = Physics2DWorld::ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return false;
    // `a` and `b` keep the contact's fixture order, which the normal's direction depends on; older
    // and newer only decide where the counter lives.
    older = a->order_ < b->order_ ? a : b;
    newer = older == a ? b : a;
    return true;
}

void ContactQueue2D::BeginContact(b2Contact* contact) {
    Collider2D *a, *b, *older, *newer;
    if (!Pair(contact, a, b, older, newer)) return;
    // A collider of several pieces (a capsule) touches another through up to several fixture
    // pairs: the pair enters once.
    for (auto& t : older->touches_) {
        if (t.other == newer) {
            ++t.fixtures;
            return;
        }
    }
    older->touches_.push_back({newer, 1});
    Push(Kind::Enter, contact, a, b);
}

void ContactQueue2D::EndContact(b2Contact* contact) {
    Collider2D *a, *b, *older, *newer;
    if (!Pair(contact, a, b, older, newer)) return;
    auto& list = older->touches_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].other != newer) continue;
        // If three pieces of a capsule touch a box, the count rises to 3 with one Enter, then
        // falls to 2, 1 and 0, and only the 0 queues an Exit.
        if (--list[i].fixtures > 0) return;
        // The list's order carries no meaning, so the last entry can fill the gap.
        list[i] = list.back();
        list.pop_back();
        Push(Kind::Exit, contact, a, b);
        return;
    }
}

void ContactQueue2D::Fill(Side& side, Collider2D* c, b2Contact* contact, bool isA) {
    side.collider = ObjectRef<Collider2D>(c);
    Rigidbody2D* rb = c->attachedRigidbody();
    side.body = ObjectRef<Rigidbody2D>(rb);
    side.hasBody = rb != nullptr;
    // Both serials are kept because the collider's object and the one carrying its body can
    // differ, and either may be despawned on its own.
    side.objectSerial = c->gameObject()->activationSerial();
    side.bodySerial = c->bodyObject()->activationSerial();
    const b2Body* body = (isA ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
    // Saved now because the solver may change it before delivery. This is the body's linear
    // velocity, without the share its spin adds at the contact point.
    const b2Vec2 v = body->GetLinearVelocity();
    side.velocity = {v.x / k, v.y / k};
}

void ContactQueue2D::Push(Kind kind, b2Contact* contact, Collider2D* a, Collider2D* b) {
    Record& r = queue_.emplace_back();
    r.kind = kind;
    r.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    Fill(r.a, a, contact, true);
    Fill(r.b, b, contact, false);
    r.pointCount = 0;
    // Sensors produce no contact points and an exit has none left to report, so those records keep
    // a count of 0.
    if (kind == Kind::Enter && !r.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        r.pointCount = contact->GetManifold()->pointCount;
        r.normal = {wm.normal.x, wm.normal.y};
        for (int i = 0; i < r.pointCount && i < 2; ++i) {
            r.points[i] = {wm.points[i].x / k, wm.points[i].y / k};
            r.separations[i] = wm.separations[i] / k;
        }
    }
}

GameObject* ContactQueue2D::BodyObject(const Side& side) {
    // `hasBody` remembers that there was a rigid body. If it has been destroyed since, the answer
    // is null rather than the collider's own object, which would make the side look static.
    if (side.hasBody) {
        Rigidbody2D* rb = side.body.Get();
        return rb ? rb->gameObject() : nullptr;
    }
    Collider2D* c = side.collider.Get();
    return c ? c->gameObject() : nullptr;
}

bool ContactQueue2D::Live(const Side& side) {
    Collider2D* c = side.collider.Get();
    if (!c || !c->isActiveAndEnabled()) return false;
    const GameObject* o = c->gameObject();
    if (!o->activeInHierarchy() || o->activationSerial() != side.objectSerial) return false;
    const GameObject* body = BodyObject(side);
    return body && body->activeInHierarchy() && body->activationSerial() == side.bodySerial;
}

void ContactQueue2D::Dispatch() {
    // Records made while dispatching (an exit when a reaction despawns a body) go out after the
    // next step.
    std::swap(queue_, dispatching_);
    for (const Record& r : dispatching_) {
        Deliver(r, true);
        Deliver(r, false);
    }
    // Clearing keeps the buffer's capacity, which the next swap hands back to `queue_`.
    dispatching_.clear();
}

void ContactQueue2D::Deliver(const Record& record, bool toA) {
    const Side& self = toA ? record.a : record.b;
    const Side& other = toA ? record.b : record.a;
    const bool enter = record.kind == Kind::Enter;
    // An enter needs both sides as they were at the step; an exit reaches the side that stayed
    // as long as the other still exists.
    auto valid = [&] { return Live(self) && (enter ? Live(other) : other.collider.IsAlive()); };
    if (!valid()) return;
    Collider2D* mine = self.collider.Get();
    Collider2D* theirs = other.collider.Get();
    Collision2D collision;
    if (!record.trigger) {
        collision.collider = theirs;
        collision.otherCollider = mine;
        collision.rigidbody = other.body.Get();
        collision.otherRigidbody = self.body.Get();
        // May be null on an exit, when the other side's rigid body has already been destroyed.
        collision.gameObject = BodyObject(other);
        collision.relativeVelocity = other.velocity - self.velocity;
        collision.contactCount = record.pointCount;
        for (int i = 0; i < record.pointCount && i < 2; ++i) {
            collision.contacts[i].point = record.points[i];
            // The stored normal runs from a to b, while a receiver expects it to point into
            // itself. With b resting on a it is (0, 1): b gets that as it is, and a gets (0, -1).
            collision.contacts[i].normal = toA ? -record.normal : record.normal;
            collision.contacts[i].separation = record.separations[i];
        }
    }
    // A collider on a child object reports to the child first and then to the object with the
    // rigid body; when both are the same object it is visited once.
    GameObject* targets[2] = {mine->gameObject(), BodyObject(self)};
    const int targetCount = targets[1] && targets[1] != targets[0] ? 2 : 1;
    for (int t = 0; t < targetCount; ++t) {
        GameObject* target = targets[t];
        // By index: a reaction may add or remove components.
        for (size_t i = 0; i < target->components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(target->components()[i].get());
            if (!b || !b->isActiveAndEnabled()) continue;
            // Tested again before each callback, since the one before may have despawned either
            // side; the rest of this delivery is then dropped.
            if (!valid()) return;
            if (record.trigger) {
                if (enter) Guarded(b, "OnTriggerEnter2D", [&] { b->OnTriggerEnter2D(theirs); });
                else Guarded(b, "OnTriggerExit2D", [&] { b->OnTriggerExit2D(theirs); });
            } else {
                if (enter) Guarded(b, "OnCollisionEnter2D", [&] { b->OnCollisionEnter2D(collision); });
                else Guarded(b, "OnCollisionExit2D", [&] { b->OnCollisionExit2D(collision); });
            }
        }
    }
}

} // namespace Engine
