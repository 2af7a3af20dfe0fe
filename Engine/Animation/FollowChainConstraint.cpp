/*
 * Pulls a row of sibling bones after a leader like a rope, carrying their world positions from one
 * Solve to the next. The first Solve, or the first after Restart, has Capture record positions,
 * distances and rest pose. Each Solve then walks from the leader outward, placing a bone by the
 * already updated position of the one before it, so the order of the bones matters.
 */
#include "Engine/Animation/FollowChainConstraint.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "Engine/Effects/EffectMath.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::quat ParentRotation(const Transform* t) { return t->parent() ? t->parent()->rotation() : glm::quat(1, 0, 0, 0); }

glm::vec3 ToParent(const Transform* t, const glm::vec3& d) {
    return t->parent() ? t->parent()->InverseTransformDirection(d) : d;
}

glm::vec3 FromParent(const Transform* t, const glm::vec3& d) { return t->parent() ? t->parent()->TransformDirection(d) : d; }

} // namespace

void FollowChainConstraint::VisitFields(FieldVisitor& v) {
    v.Field("leader", leader);
    v.Field("first", first);
    v.Field("last", last);
}

const std::vector<Transform*>& FollowChainConstraint::bones() {
    BuildChain();
    return bones_;
}

// Walks the sibling indices in either direction: first at 5 and last at 2 gives 5, 4, 3, 2. The
// same bone at both ends gives a chain of one.
void FollowChainConstraint::BuildChain() {
    bones_.clear();
    if (!first || !last || !first->parent() || first->parent() != last->parent()) return;
    const int a = first->GetSiblingIndex(), b = last->GetSiblingIndex();
    const int step = a <= b ? 1 : -1;
    for (int i = a;; i += step) {
        bones_.push_back(first->parent()->GetChild(i));
        if (i == b) break;
    }
}

void FollowChainConstraint::Capture() {
    const size_t n = bones_.size();
    world_.resize(n);
    lengths_.resize(n);
    restDir_.resize(n);
    restRot_.resize(n);
    glm::vec3 before = leader->position();
    for (size_t i = 0; i < n; ++i) {
        Transform* bone = bones_[i];
        world_[i] = bone->position();
        const glm::vec3 d = before - world_[i];
        lengths_[i] = glm::length(d);
        // Kept in the parent's space so that a later turn of the parent turns the rest direction
        // too. A bone standing exactly on the one before it has no direction and takes the
        // parent's negative x axis.
        restDir_[i] = EffectMath::SafeNormalize(ToParent(bone, d), {-1, 0, 0});
        restRot_[i] = bone->localRotation();
        before = world_[i];
    }
    started_ = true;
}

void FollowChainConstraint::Solve() {
    if (!leader) return;
    // Read before BuildChain refills the list. A different number of bones no longer fits the
    // captured arrays, so the pose is captured again.
    const size_t count = bones_.size();
    BuildChain();
    if (bones_.empty()) return;
    if (bones_.size() != count) started_ = false;
    const glm::vec3 head = leader->position();
    // A NaN or infinite position would be stored in world_ and spoil later frames as well, so this
    // frame is skipped and the bones stay put.
    if (!Finite(head)) return;
    if (!started_) Capture();
    glm::vec3 before = head;
    for (size_t i = 0; i < bones_.size(); ++i) {
        Transform* bone = bones_[i];
        const glm::vec3 restWorld = FromParent(bone, restDir_[i]);
        // Pulled straight after the one before it; one standing on it keeps its start direction.
        const glm::vec3 toward = EffectMath::SafeNormalize(before - world_[i], restWorld);
        // With the one before at x = 10, this bone left at x = 7 and a length of 2, the bone moves
        // to x = 8. Sideways offset shrinks gradually, which makes the body bend.
        world_[i] = before - toward * lengths_[i];
        const glm::quat turn = glm::rotation(EffectMath::SafeNormalize(restWorld, toward), toward);
        // Applied right to left: the starting local rotation, then the parent's present rotation,
        // then the world-space turn. Swapping the factors would turn about the wrong axes.
        bone->SetPositionAndRotation(world_[i], turn * ParentRotation(bone) * restRot_[i]);
        before = world_[i];
    }
}

} // namespace Engine
