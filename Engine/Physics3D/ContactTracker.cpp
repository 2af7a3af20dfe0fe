#include "Engine/Physics3D/ContactTracker.h"

#include <exception>
#include <string>
#include <typeinfo>

#include "Engine/Core/Debug.h"
#include "Engine/Physics3D/Collider.h"
#include "Engine/Physics3D/ContactListeners.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LifeCycle.h"

namespace Engine {
namespace {

// The object a side is seen as: its body's, or its own when static.
GameObject* BodyObject(Collider* c) {
    if (!c) return nullptr;
    Rigidbody* b = c->attachedRigidbody();
    return b ? b->gameObject() : c->gameObject();
}

bool StillThere(Collider* c, uint32_t serial) {
    return c && c->isActiveAndEnabled() && c->gameObject()->activationSerial() == serial;
}

const char* StepName(ContactTracker::Kind kind, bool trigger) {
    static constexpr const char* kNames[2][3] = {{"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
                                                 {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
    return kNames[trigger ? 1 : 0][static_cast<int>(kind)];
}

// Called inside the catch handler: names the callback, the type and the object.
[[gnu::noinline]] void LogFailure(Behaviour* b, GameObject* receiver, const char* step) {
    std::string what;
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "unknown failure";
    }
    Debug::LogError(std::string(step) + " of " + LifeCycle::TypeName(typeid(*b)) + " on '" + receiver->name() + "' failed: " + what);
}

} // namespace

ContactTracker::Key ContactTracker::KeyOf(Collider* a, Collider* b) {
    const uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    return x < y ? Key{x, y} : Key{y, x};
}

void ContactTracker::BeginStep() {
    touches_.clear();
    if (++stepSerial_ == 0) stepSerial_ = 1;
}

void ContactTracker::AddContact(Collider* a, Collider* b, const void* source, uint8_t points) {
    Touch t{KeyOf(a, b), a, b, source, static_cast<uint32_t>(touches_.size()), points, false};
    if (a->GetInstanceID() > b->GetInstanceID()) {
        std::swap(t.a, t.b);
        t.flip = true;
    }
    touches_.push_back(t);
}

void ContactTracker::AddTouch(Collider* a, Collider* b) {
    Touch t{KeyOf(a, b), a, b, nullptr, static_cast<uint32_t>(touches_.size()), 0, false};
    if (a->GetInstanceID() > b->GetInstanceID()) std::swap(t.a, t.b);
    touches_.push_back(t);
}

uint8_t ContactTracker::Hears(Collider* c) {
    if (c->hearsStep_ != stepSerial_) {
        GameObject* own = c->gameObject();
        GameObject* body = BodyObject(c);
        c->hears_ = ContactListeners::Of(own) | (body != own ? ContactListeners::Of(body) : uint8_t{0});
        c->hearsStep_ = stepSerial_;
    }
    return c->hears_;
}

bool ContactTracker::IsTriggerPair(const Collider* a, const Collider* b) { return a->isTrigger() || b->isTrigger(); }

uint8_t ContactTracker::Bit(Kind kind, bool trigger) {
    return static_cast<uint8_t>(1u << (static_cast<unsigned>(kind) + (trigger ? 3u : 0u)));
}

void ContactTracker::Queue(Kind kind, const Pair& p) {
    // A record nobody on either side would hear is left out; the pair itself is still kept, so
    // a listener added later hears the pair's stays and exit, as it would have.
    if (!((Hears(p.a) | Hears(p.b)) & Bit(kind, p.trigger))) return;
    Record r;
    r.kind = kind;
    r.trigger = p.trigger;
    r.key = p.key;
    r.a = p.a;
    r.b = p.b;
    r.serialA = p.a->gameObject()->activationSerial();
    r.serialB = p.b->gameObject()->activationSerial();
    if (kind != Kind::Exit) {
        r.contactsBegin = p.contactsBegin;
        r.contactCount = p.contactCount;
        r.impulse = p.impulse;
    }
    queue_.push_back(std::move(r));
}

void ContactTracker::FinishStep(std::vector<Pair>& next) {
    for (Pair& p : next) {
        p.shapeA = p.a->shapeSerial();
        p.shapeB = p.b->shapeSerial();
    }
    // Both lists are sorted by key: one merge gives enters, stays and exits, and, when pairs
    // were carried, the pairs after this step in key order (else they are `next` itself).
    merged_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < next.size()) {
        if (j == next.size() || (i < pairs_.size() && pairs_[i].key < next[j].key)) {
            Pair& was = pairs_[i++];
            if (was.carried) {
                // Unseen because its sides slept through the step: it touches as it did.
                was.contactsBegin = was.contactCount = 0;
                was.impulse = glm::vec3(0);
                merged_.push_back(was);
            } else {
                Queue(Kind::Exit, was);
            }
        } else if (i == pairs_.size() || next[j].key < pairs_[i].key) {
            Queue(Kind::Enter, next[j]);
            if (carrying_) merged_.push_back(next[j]);
            ++j;
        } else {
            // A pair that turned from trigger to solid (or back) ends and starts again, and so
            // does one whose other side was rebuilt for a side that asks for it.
            const Pair& was = pairs_[i];
            const Pair& is = next[j];
            const bool renewed = (was.shapeA != is.shapeA && is.b->renewContactsOnRebuild()) ||
                                 (was.shapeB != is.shapeB && is.a->renewContactsOnRebuild());
            if (was.trigger != is.trigger || renewed) {
                Queue(Kind::Exit, pairs_[i]);
                Queue(Kind::Enter, next[j]);
            } else {
                Queue(Kind::Stay, next[j]);
            }
            if (carrying_) merged_.push_back(next[j]);
            ++i;
            ++j;
        }
    }
    pairs_.swap(carrying_ ? merged_ : next);
}

void ContactTracker::Forget(Collider* c) {
    const size_t from = dispatching_ ? cursor_ + 1 : 0;
    // Records not yet sent that name the collider now go to the other side alone: it still
    // hears of the contact (and of the pair's end, below); the collider that left hears nothing.
    for (size_t k = from; k < queue_.size(); ++k) {
        Record& r = queue_[k];
        if (r.dropped || r.onlyA) continue;
        const bool isA = r.a.Get() == c, isB = r.b.Get() == c;
        if (!isA && !isB) continue;
        if (isA) {
            std::swap(r.a, r.b);
            std::swap(r.serialA, r.serialB);
            // The other side's view of the points follows the first side's.
            r.contactsBegin += r.contactCount;
            r.impulse = -r.impulse;
        }
        r.onlyA = true;
        if (r.kind == Kind::Exit) r.contactCount = 0;
    }
    size_t w = 0;
    for (size_t k = 0; k < pairs_.size(); ++k) {
        Pair& p = pairs_[k];
        if (p.a != c && p.b != c) {
            pairs_[w++] = p;
            continue;
        }
        Collider* other = p.a == c ? p.b : p.a;
        Record r;
        r.kind = Kind::Exit;
        r.trigger = p.trigger;
        r.onlyA = true;
        r.key = p.key;
        r.a = other;
        r.b = c;
        r.serialA = other->gameObject()->activationSerial();
        queue_.push_back(std::move(r));
    }
    pairs_.resize(w);
}

void ContactTracker::Clear() {
    touches_.clear();
    pairs_.clear();
    next_.clear();
    merged_.clear();
    queue_.clear();
    contacts_.clear();
    cursor_ = 0;
}

void ContactTracker::Dispatch() {
    if (queue_.empty()) return;
    Runtime::CallbackScope scope;
    dispatching_ = true;
    for (cursor_ = 0; cursor_ < queue_.size(); ++cursor_) {
        const Record r = queue_[cursor_];  // a copy: handlers may queue more
        if (r.dropped) continue;
        // Each side still there hears of the contact, also when the other side left since the
        // step (a projectile that returned itself to its pool on an earlier record, or on this
        // one); a side that left, or left and came back, hears nothing more of it.
        if (StillThere(r.a.Get(), r.serialA)) Deliver(r, true);
        if (!r.onlyA && StillThere(r.b.Get(), r.serialB)) Deliver(r, false);
    }
    dispatching_ = false;
    cursor_ = 0;
    queue_.clear();
}

void ContactTracker::Deliver(const Record& r, bool sideA) {
    Collider* self = sideA ? r.a.Get() : r.b.Get();
    Collider* other = sideA ? r.b.Get() : r.a.Get();
    const uint32_t serial = sideA ? r.serialA : r.serialB;
    Collision col;
    col.collider = other;
    col.rigidbody = other ? other->attachedRigidbody() : nullptr;
    col.gameObject = BodyObject(other);
    col.impulse = sideA ? r.impulse : -r.impulse;
    if (r.contactCount > 0) {
        const uint32_t begin = r.contactsBegin + (sideA ? 0 : r.contactCount);
        col.contacts = std::span<const ContactPoint>(contacts_.data() + begin, r.contactCount);
    }
    GameObject* own = self->gameObject();
    GameObject* bodyObject = BodyObject(self);
    Send(own, r.kind, r.trigger, other, col);
    if (bodyObject != own && StillThere(self, serial)) Send(bodyObject, r.kind, r.trigger, other, col);
}

void ContactTracker::Send(GameObject* receiver, Kind kind, bool trigger, Collider* other, const Collision& collision) {
    if (!receiver || !receiver->activeInHierarchy()) return;
    // By index: a handler may add components.
    for (size_t i = 0; i < receiver->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(receiver->components()[i].get());
        if (!b || !b->isActiveAndEnabled()) continue;
        try {
            if (trigger) {
                if (kind == Kind::Enter) b->OnTriggerEnter(other);
                else if (kind == Kind::Stay) b->OnTriggerStay(other);
                else b->OnTriggerExit(other);
            } else {
                if (kind == Kind::Enter) b->OnCollisionEnter(collision);
                else if (kind == Kind::Stay) b->OnCollisionStay(collision);
                else b->OnCollisionExit(collision);
            }
        } catch (...) {
            LogFailure(b, receiver, StepName(kind, trigger));
        }
    }
}

} // namespace Engine
