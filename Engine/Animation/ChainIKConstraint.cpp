#include "Engine/Animation/ChainIKConstraint.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "Engine/Effects/EffectMath.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The shortest turn that takes direction `a` to direction `b` (both unit length).
glm::quat FromTo(const glm::vec3& a, const glm::vec3& b) {
    const float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f) return glm::quat(1, 0, 0, 0);
    if (d <= -1.0f + 1e-6f) return glm::angleAxis(glm::pi<float>(), EffectMath::AnyPerpendicular(a));
    const glm::vec3 c = glm::cross(a, b);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

} // namespace

void ChainIKConstraint::VisitFields(FieldVisitor& v) {
    v.Field("root", root);
    v.Field("tip", tip);
    v.Field("target", target);
    v.Field("weight", weight);
    v.Field("iterations", iterations);
    v.Field("tolerance", tolerance);
    v.Field("pinRoot", pinRoot);
}

const std::vector<Transform*>& ChainIKConstraint::chain() {
    BuildChain();
    return joints_;
}

void ChainIKConstraint::BuildChain() {
    joints_.clear();
    if (!root || !tip) return;
    if (tip == root || tip->IsChildOf(root)) {
        for (Transform* t = tip; t; t = t->parent()) {
            joints_.push_back(t);
            if (t == root) break;
        }
        std::reverse(joints_.begin(), joints_.end());
    } else if (root->parent() && root->parent() == tip->parent()) {
        const int a = root->GetSiblingIndex(), b = tip->GetSiblingIndex();
        const int step = a <= b ? 1 : -1;
        for (int i = a;; i += step) {
            joints_.push_back(root->parent()->GetChild(i));
            if (i == b) break;
        }
    }
    if (joints_.size() < 2) joints_.clear();
}

void ChainIKConstraint::SolvePositions(const glm::vec3& goal, float total) {
    const size_t n = pos_.size();
    const glm::vec3 base = pos_[0];
    // Where a bone has no direction of its own (zero length, or a joint on its neighbour), it
    // points where its start pose did, and failing that toward the goal.
    const glm::vec3 towardGoal = EffectMath::SafeNormalize(goal - base, EffectMath::SafeNormalize(start_[n - 1] - base, {0, 1, 0}));
    auto fallback = [&](size_t bone) { return EffectMath::SafeNormalize(start_[bone + 1] - start_[bone], towardGoal); };

    if (!pinRoot) {
        // The tip takes the goal; every other joint is pulled after the one before it.
        pos_[n - 1] = goal;
        for (size_t i = n - 1; i-- > 0;) {
            pos_[i] = pos_[i + 1] - EffectMath::SafeNormalize(pos_[i + 1] - pos_[i], fallback(i)) * lengths_[i];
        }
        return;
    }
    const float reach = glm::length(goal - base);
    if (reach >= total || reach < 1e-6f) {
        for (size_t i = 0; i + 1 < n; ++i) pos_[i + 1] = pos_[i] + towardGoal * lengths_[i];
        return;
    }
    // A chain lying straight along the line to the goal has no side to bend to; start it
    // slightly bent so that the passes can fold it.
    float bend = 0;
    for (size_t i = 1; i + 1 < n; ++i) bend = std::max(bend, glm::length(glm::cross(pos_[i] - base, towardGoal)));
    if (bend < 1e-4f * total) {
        const glm::vec3 side = EffectMath::AnyPerpendicular(towardGoal) * (0.01f * total);
        for (size_t i = 1; i + 1 < n; ++i) pos_[i] += side;
    }
    const int rounds = std::clamp(iterations, 1, 100);
    const float tol = std::max(tolerance, 0.0f);
    for (int it = 0; it < rounds; ++it) {
        if (glm::length(pos_[n - 1] - goal) <= tol) break;
        pos_[n - 1] = goal;
        for (size_t i = n - 1; i-- > 0;) {
            pos_[i] = pos_[i + 1] + EffectMath::SafeNormalize(pos_[i] - pos_[i + 1], -fallback(i)) * lengths_[i];
        }
        pos_[0] = base;
        for (size_t i = 0; i + 1 < n; ++i) {
            pos_[i + 1] = pos_[i] + EffectMath::SafeNormalize(pos_[i + 1] - pos_[i], fallback(i)) * lengths_[i];
        }
    }
}

void ChainIKConstraint::Solve() {
    const float w = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 0.0f;
    if (w <= 0 || !target) return;
    BuildChain();
    const size_t n = joints_.size();
    if (n < 2) return;
    const glm::vec3 goal = target->position();
    if (!Finite(goal)) return;
    pos_.resize(n);
    start_.resize(n);
    rot_.resize(n);
    lengths_.resize(n - 1);
    for (size_t i = 0; i < n; ++i) {
        start_[i] = pos_[i] = joints_[i]->position();
        rot_[i] = joints_[i]->rotation();
    }
    float total = 0;
    for (size_t i = 0; i + 1 < n; ++i) total += lengths_[i] = glm::length(start_[i + 1] - start_[i]);
    SolvePositions(goal, total);

    // Blend, then turn each bone from its start direction onto its solved one, root first (a
    // parent's turn carries its children, whose world pose is then set outright).
    glm::quat turn(1, 0, 0, 0);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = start_[i] + (pos_[i] - start_[i]) * w;
        pos_[i] = p;
    }
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 < n) {
            const glm::vec3 before = start_[i + 1] - start_[i], after = pos_[i + 1] - pos_[i];
            const float lb = glm::length(before), la = glm::length(after);
            turn = lb > 1e-6f && la > 1e-6f ? FromTo(before / lb, after / la) : turn;
        }
        Transform* bone = joints_[i];
        if (i == 0 && pinRoot) {
            bone->SetRotation(turn * rot_[i]);
        } else {
            bone->SetPositionAndRotation(pos_[i], turn * rot_[i]);
        }
    }
}

} // namespace Engine
