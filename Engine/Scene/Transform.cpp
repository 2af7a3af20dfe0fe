/*
 * Computes poses and maintains the parent-child tree. Each transform stores a local position,
 * rotation and scale; world values are worked out on request by walking up the parents, and the
 * world setters convert back to local values before storing. Nothing derived is cached here, so a
 * parent's move shows in its descendants at once. Hierarchy changes go through SetParent, which
 * updates the links, optionally restores the world pose and refreshes the life cycle last;
 * AttachChild and DetachChild do the bare linking.
 */
#include "Engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "Engine/Core/Check.h"
#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LifeCycle.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"

namespace Engine {
namespace {

constexpr float kDeg = 3.14159265358979323846f / 180.0f;

// Maps an angle to 0 up to but not including 360: -90 gives 270 and 725 gives 5. The second test
// is needed because a tiny negative value plus 360 rounds to exactly 360 in float.
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

// A zero divisor gives 0 instead of infinity, for parents flattened on an axis.
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

// Rotation whose +z is `forward` and whose +y leans to `up` (left-handed axes).
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    // Too short to have a direction, so the identity is returned instead of dividing by almost
    // zero.
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    glm::vec3 z = forward / len;
    glm::vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Up parallel to forward: pick any perpendicular.
        x = glm::cross(std::abs(z.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    // Built from z and x instead of taking up as it is, so the three axes are perpendicular even
    // when up is tilted. For forward (0,5,0) and up (0,1,0) the fallback gives x (0,0,1) and y
    // (1,0,0).
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

// The shortest turn from one direction to the other. glm::rotation needs unit vectors, hence the
// divisions; a direction of almost no length gives the identity.
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return glm::quat(1, 0, 0, 0);
    return glm::rotation(from / lf, to / lt);
}

} // namespace

// The rightmost factor acts first: z, then x, then y. ToEuler undoes exactly this order, so the
// two must change together.
glm::quat Transform::FromEuler(const glm::vec3& d) {
    const glm::quat qx = glm::angleAxis(d.x * kDeg, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(d.y * kDeg, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(d.z * kDeg, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Reads the angles back from the matrix, where m[2][1] is -sin(x). x comes out between -90 and 90
// before wrapping, so other angles may return for the same rotation: (100,0,0) reads back as
// (80,180,180).
glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float r12 = m[2][1];
    float x, y, z;
    // Within about 0.06 degrees of straight up or down, cos(x) is nearly 0 and the atan2 arguments
    // for y and z lose their meaning.
    if (std::abs(r12) < 0.9999995f) {
        x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        x = r12 < 0 ? 3.14159265358979323846f / 2 : -3.14159265358979323846f / 2;
        // Here y and z turn about the same axis and only their combination is known: (90,30,10)
        // reads back as (90,20,0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x / kDeg), Wrap360(y / kDeg), Wrap360(z / kDeg)};
}

// Normalised because the matrix conversion expects a unit quaternion and repeated products drift
// away from length 1.
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Touch();
}
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = FromEuler(degrees);
    Touch();
}

// Takes the newest write among this transform and its ancestors, so moving a parent changes the
// result for a child whose own fields were not written.
uint64_t Transform::changeCount() const {
    uint64_t latest = 0;
    for (const Transform* t = this; t; t = t->parent_) latest = std::max(latest, t->lastWrite_);
    return latest;
}

// Scale acts first, then rotation, then translation, and the parent's matrix goes on the left. The
// recursion costs one matrix product per ancestor.
glm::mat4 Transform::localToWorldMatrix() const {
    // T * R * S written out: rotation columns scaled, translation in the last column.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0), glm::vec4(r[1] * localScale_.y, 0),
                    glm::vec4(r[2] * localScale_.z, 0), glm::vec4(localPosition_, 1));
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}
// Inversion needs a non-zero scale on each axis all the way up to the root.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// An object's own rotation and scale do not move its origin, so the parent's matrix and the local
// position are enough.
glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1)) : localPosition_;
}
void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

// Multiplies rotations alone, so scale has no influence on the result.
glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }
void Transform::SetRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    Touch();
}
glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
// A product per axis. It matches the real world scale as long as no rotated child sits under an
// unevenly scaled parent, where the matrix contains a shear that three numbers cannot express.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
// Replaces the whole rotation with the shortest turn from the world axis, so any earlier roll
// about that direction is lost. SetUp works the same way, while SetForward fixes the roll with the
// world's up.
void Transform::SetRight(const glm::vec3& dir) { SetRotation(FromTo(glm::vec3(1, 0, 0), dir)); }
void Transform::SetUp(const glm::vec3& dir) { SetRotation(FromTo(glm::vec3(0, 1, 0), dir)); }
void Transform::SetForward(const glm::vec3& dir) { SetRotation(LookRotation(dir, glm::vec3(0, 1, 0))); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
}
// Rotation alone: the length is kept. TransformVector also applies scale, and its w of 0 leaves
// out the translation that TransformPoint includes.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const { return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0)); }
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(v, 0));
}

// In Self space the delta follows the object's own axes but ignores its scale. Turned 90 degrees
// about y, a delta of (0,0,1) moves it by (1,0,0) in the world.
void Transform::Translate(const glm::vec3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat q = FromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}
void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
    // An axis of no length cannot be normalised, so the call does nothing.
    if (glm::length(axis) < 1e-9f) return;
    const glm::quat q = glm::angleAxis(degrees * kDeg, glm::normalize(axis));
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}
// Swings the offset from the point, then turns the object by the same angle. Around the origin
// with axis (0,1,0) and 90 degrees, position (0,0,2) becomes (2,0,0).
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-9f) return;
    const glm::quat q = glm::angleAxis(degrees * kDeg, glm::normalize(axis));
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}
// A target at the transform's own position has no direction, and LookRotation then yields the
// identity.
void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    SetRotation(LookRotation(target - position(), worldUp));
}
void Transform::LookAt(const Transform* target, const glm::vec3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

// ---------------------------------------------------------------- hierarchy

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("GetChild: index " + std::to_string(index) + " out of range on '" + name() + "'");
        return nullptr;
    }
    return children_[index];
}

// Siblings of a parentless object are the scene's roots, which are listed as GameObjects and so
// are gathered as transforms first. With neither parent nor scene the index is 0.
int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (parent_) {
        list = &parent_->children_;
    } else if (Scene* s = gameObject()->scene_) {
        for (GameObject* g : s->GetRootGameObjects()) roots.push_back(g->transform());
        list = &roots;
    } else {
        return 0;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& v = parent_->children_;
        // Relies on the parent's list containing this transform. Removing it first makes index the
        // final place: in A, B, C, moving A to 2 leaves B, C and gives B, C, A.
        v.erase(std::find(v.begin(), v.end(), this));
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, this);
    } else if (Scene* s = gameObject()->scene_) {
        s->RemoveRoot(gameObject());
        // A negative index would make AddRoot append, so it is raised to 0; one past the end
        // appends. AddRoot also restores scene_, which RemoveRoot cleared.
        s->AddRoot(gameObject(), std::max(0, index));
    }
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// A transform counts as its own child here; SetParent depends on that to refuse itself as the new
// parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

// Sets the links on both sides and nothing else. The child must already be out of its former
// parent or scene list, or it would be listed twice.
void Transform::AttachChild(Transform* child, int index) {
    child->parent_ = this;
    if (index < 0 || index >= childCount()) {
        children_.push_back(child);
    } else {
        children_.insert(children_.begin() + index, child);
    }
}

// Leaves the child with no parent and in no scene's root list; the caller has to place it.
void Transform::DetachChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    GAME_CHECK(Runtime::OnMainThread(), "SetParent: the tree is changed off the main thread");
    GameObject* go = gameObject();
    // Linking under a descendant would close a loop, and the walks up through the parents would
    // not end.
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent: '" + go->name() + "' cannot go under its own descendant");
        return;
    }
    if (newParent && newParent->gameObject()->isTemplate() != go->isTemplate()) {
        Debug::LogError("SetParent: templates and scene objects do not mix ('" + go->name() + "')");
        return;
    }
    // The world pose and the scene are read before unlinking, since both depend on the old place
    // in the tree and RemoveRoot clears scene_.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    Scene* scene = go->scene();
    if (parent_) {
        parent_->DetachChild(this);
    } else if (go->scene_) {
        go->scene_->RemoveRoot(go);
    }
    // An object without a new parent becomes a root of the scene it was in, or of the active scene
    // if it had none. Templates stay outside scenes.
    if (newParent) {
        newParent->AttachChild(this, -1);
    } else if (!go->isTemplate()) {
        (scene ? scene : SceneManager::GetActiveScene())->AddRoot(go);
    }
    // Recomputes the local values against the new parent: a world scale of 2 under a parent of
    // scale 4 becomes 0.5. Without this the local values stay and the object may jump in the
    // world.
    if (keepWorldPose) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
    }
    // Needed even when the local values are unchanged, as the new parent alone can change the
    // world pose. Refresh follows last, so the steps it may run see the finished tree.
    Touch();
    LifeCycle::Refresh(go);
}

void Transform::DetachChildren() {
    // A copy, because each SetParent call erases from children_ during the loop.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

// With a slash, the name is a path and each part is matched against direct children. Without one,
// the direct children are tried first and then each subtree in turn, so a child wins over a deeper
// object of the same name.
Transform* Transform::Find(std::string_view name) const {
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        const Transform* t = this;
        while (!name.empty()) {
            const size_t s = name.find('/');
            const std::string_view part = name.substr(0, s);
            name = s == std::string_view::npos ? std::string_view{} : name.substr(s + 1);
            // Empty parts are skipped, so "/a//b/" finds the same object as "a/b", and "/" alone
            // gives this transform.
            if (part.empty()) continue;
            const Transform* next = nullptr;
            for (Transform* c : t->children_) {
                if (c->name() == part) {
                    // The first match is final: if two children are named a and just the second
                    // contains b, "a/b" finds nothing.
                    next = c;
                    break;
                }
            }
            if (!next) return nullptr;
            t = next;
        }
        return const_cast<Transform*>(t);
    }
    for (Transform* c : children_) {
        if (c->name() == name) return c;
    }
    for (Transform* c : children_) {
        if (Transform* f = c->Find(name)) return f;
    }
    return nullptr;
}

} // namespace Engine
