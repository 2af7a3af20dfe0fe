#pragma once
#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Physics3D/Collision.h"
#include "Engine/Scene/Object.h"

namespace Engine {

class Collider;
class GameObject;

// The set of touching collider pairs from one step to the next, and the enter, stay and exit
// records it gives, dispatched after the step. Pairs are keyed by the colliders (their instance
// ids), never by Bullet's objects, so a shape rebuilt between steps keeps its pairs.
class ContactTracker {
public:
    enum class Kind : uint8_t { Enter, Stay, Exit };

    // --- After a step: every touching part, then the end of the step ---
    void BeginStep();
    // Touching points between a and b: those of the contact `source` (a manifold of the world)
    // whose bits are set in `points`. Their normals point from b toward a. The points are read
    // at the end of the step, and only for pairs whose records someone hears.
    void AddContact(Collider* a, Collider* b, const void* source, uint8_t points);
    // A trigger swept across a collider during the step (no contact points).
    void AddTouch(Collider* a, Collider* b);
    // Compares with the last step's pairs and queues the records. `allowed` drops pairs whose
    // layers do not collide. `read(source, points, flip, a, b, out, impulse)` appends the
    // source's chosen points to `out` as a sees them (normals negated when `flip`) and adds
    // their normal impulses to `impulse`. `quiet(c)`: the collider's side was not simulated
    // this step (asleep, or static) and its touches are its last step's: a last step's pair of
    // two quiet sides that nobody hears goes on without being added again (the caller leaves
    // such pairs out of the step's contacts).
    template <class Allowed, class Read, class Quiet>
    void EndStep(Allowed allowed, Read read, Quiet quiet);

    // The contact callbacks the receivers of a side (its object and its body's object)
    // override, worked out once per step (from BeginStep on).
    uint8_t Hears(Collider* c);

    // Sends the queued records; records queued meanwhile (exits of removed colliders) go too.
    void Dispatch();
    // A collider leaves: its pairs end, and the side still there gets an exit.
    void Forget(Collider* c);
    void Clear();

    size_t pairCount() const { return pairs_.size(); }

private:
    struct Key {
        uint64_t lo = 0, hi = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Touch {
        Key key;
        Collider* a;  // the lower instance id
        Collider* b;
        const void* source;  // null for a swept trigger
        uint32_t order;
        uint8_t points;
        bool flip;  // the source's normals point from a toward b
    };
    struct Pair {
        Key key;
        Collider* a;
        Collider* b;
        bool trigger;
        uint32_t contactsBegin = 0, contactCount = 0;
        glm::vec3 impulse{0};
        uint32_t shapeA = 0, shapeB = 0;  // the shape serials the pair was seen with
        bool carried = false;  // goes on unseen this step: both sides quiet, nobody hears
    };
    struct Record {
        Kind kind = Kind::Enter;
        bool trigger = false;
        bool onlyA = false;  // the other side has left: only a hears of it
        bool dropped = false;
        Key key;
        ObjectRef<Collider> a, b;
        uint32_t serialA = 0, serialB = 0;
        uint32_t contactsBegin = 0, contactCount = 0;  // a's view, then b's view right after
        glm::vec3 impulse{0};                          // seen from a
    };

    static Key KeyOf(Collider* a, Collider* b);
    static uint8_t Bit(Kind kind, bool trigger);
    static bool IsTriggerPair(const Collider* a, const Collider* b);
    void Queue(Kind kind, const Pair& p);
    void FinishStep(std::vector<Pair>& next);
    void Deliver(const Record& r, bool sideA);
    void Send(GameObject* receiver, Kind kind, bool trigger, Collider* other, const Collision& collision);

    std::vector<Touch> touches_;
    std::vector<Pair> pairs_;  // touching after the last step, by key
    std::vector<Pair> next_;
    std::vector<Pair> merged_;  // the pairs after the step, when some were carried
    bool carrying_ = false;
    std::vector<Record> queue_;
    std::vector<ContactPoint> contacts_;
    uint32_t stepSerial_ = 1;  // stamps the sides' Hears answers
    size_t cursor_ = 0;  // next record to send while dispatching
    bool dispatching_ = false;
};

template <class Allowed, class Read, class Quiet>
void ContactTracker::EndStep(Allowed allowed, Read read, Quiet quiet) {
    next_.clear();
    contacts_.clear();
    carrying_ = false;
    for (Pair& p : pairs_) {
        p.carried = quiet(p.a) && quiet(p.b) && !(Hears(p.a) | Hears(p.b));
        carrying_ |= p.carried;
    }
    std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });
    constexpr uint8_t kPointsHeard = 3;  // collision enter or stay: the records that carry points
    for (size_t i = 0; i < touches_.size();) {
        size_t j = i;
        while (j < touches_.size() && touches_[j].key == touches_[i].key) ++j;
        const Touch& t = touches_[i];
        if (allowed(t.a, t.b)) {
            Pair p{t.key, t.a, t.b, IsTriggerPair(t.a, t.b)};
            p.contactsBegin = static_cast<uint32_t>(contacts_.size());
            if (!p.trigger && ((Hears(t.a) | Hears(t.b)) & kPointsHeard)) {
                for (size_t k = i; k < j; ++k) {
                    if (touches_[k].source) read(touches_[k].source, touches_[k].points, touches_[k].flip, t.a, t.b, contacts_, p.impulse);
                }
                p.contactCount = static_cast<uint32_t>(contacts_.size()) - p.contactsBegin;
                // The other side's view of the same points.
                for (uint32_t k = 0; k < p.contactCount; ++k) {
                    ContactPoint c = contacts_[p.contactsBegin + k];
                    c.normal = -c.normal;
                    std::swap(c.thisCollider, c.otherCollider);
                    contacts_.push_back(c);
                }
            }
            next_.push_back(p);
        }
        i = j;
    }
    FinishStep(next_);
}

} // namespace Engine
