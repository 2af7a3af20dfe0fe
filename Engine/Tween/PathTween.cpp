/*
 * Moves a transform along a smooth curve, with progress measured by length rather than by curve
 * parameter. Startup collects the points and fills a table of cumulative lengths, and PointAt
 * searches that table to turn a fraction into a segment and a parameter. Apply writes the position
 * and, if asked, a rotation, so it depends on Startup having run.
 */
#include "Engine/Tween/PathTween.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {
constexpr int kSubdivisions = 10;
} // namespace

PathTween::PathTween(Transform* transform, std::vector<glm::vec3> waypoints, float duration, PathSpace space)
    : transform_(transform), waypoints_(std::move(waypoints)), space_(space) {
    duration_ = duration;
    // The transform is held as a raw pointer: the life watch ends the tween once the object is
    // gone, and the target lets Tweens::Kill find it.
    WatchLife(transform);
    SetTarget(transform);
}

PathTween* PathTween::SetOrientToPath(bool orient, glm::vec3 forwardAxis, glm::vec3 up) {
    orient_ = orient;
    forwardAxis_ = forwardAxis;
    up_ = up;
    return this;
}

glm::vec3 PathTween::SegmentPoint(int segment, float t) const {
    const int n = static_cast<int>(points_.size());
    // The end points stand in for missing neighbours, so segment 0 uses points_[0] as both p0 and
    // p1.
    auto at = [&](int i) { return points_[std::clamp(i, 0, n - 1)]; };
    const glm::vec3 p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

float PathTween::Startup() {
    points_.clear();
    points_.push_back(space_ == PathSpace::World ? transform_->position() : transform_->localPosition());
    points_.insert(points_.end(), waypoints_.begin(), waypoints_.end());
    // With the leading 0, entry k lies at subdivision k % 10 of segment k / 10; three points give
    // two segments and 21 entries.
    sampleLength_.assign(1, 0.0f);
    const int segments = static_cast<int>(points_.size()) - 1;
    glm::vec3 prev = points_[0];
    for (int s = 0; s < segments; ++s) {
        for (int i = 1; i <= kSubdivisions; ++i) {
            const glm::vec3 p = SegmentPoint(s, static_cast<float>(i) / kSubdivisions);
            sampleLength_.push_back(sampleLength_.back() + glm::length(p - prev));
            prev = p;
        }
    }
    length_ = sampleLength_.back();
    return length_;
}

glm::vec3 PathTween::PointAt(float fraction) const {
    if (points_.size() < 2 || length_ <= 0) return points_.empty() ? glm::vec3(0) : points_.front();
    const float d = std::clamp(fraction, 0.0f, 1.0f) * length_;
    auto it = std::upper_bound(sampleLength_.begin(), sampleLength_.end(), d);
    int idx = static_cast<int>(it - sampleLength_.begin()) - 1;
    const int last = static_cast<int>(sampleLength_.size()) - 2;
    // At fraction 1 the search runs past the end: of 21 entries idx 20 becomes 19, which keeps idx
    // + 1 valid and gives segment 1 with t = 1.
    idx = std::clamp(idx, 0, last);
    const float a = sampleLength_[idx], b = sampleLength_[idx + 1];
    const float local = b > a ? (d - a) / (b - a) : 0.0f;
    const int segment = idx / kSubdivisions;
    const float t = (static_cast<float>(idx % kSubdivisions) + local) / kSubdivisions;
    return SegmentPoint(segment, t);
}

void PathTween::Apply(float eased) {
    const glm::vec3 p = PointAt(eased);
    if (space_ == PathSpace::World) transform_->SetPosition(p);
    else transform_->SetLocalPosition(p);
    if (!orient_ || length_ <= 0) return;
    const float ahead = std::min(eased + 0.01f, 1.0f);
    glm::vec3 dir = PointAt(ahead) - p;
    // At the end of the path nothing lies ahead, so the direction comes from the stretch just
    // behind.
    if (ahead <= eased || glm::length(dir) < 1e-6f) dir = p - PointAt(std::max(eased - 0.01f, 0.0f));
    if (glm::length(dir) < 1e-6f) return;
    // Local points give a direction in the parent's space, but SetRotation below takes a world
    // rotation.
    if (space_ == PathSpace::Local && transform_->parent()) dir = transform_->parent()->TransformDirection(dir);
    // Left-handed look rotation: +z of the result points along dir.
    glm::quat look = glm::quatLookAtLH(glm::normalize(dir), up_);
    // Applied first: it brings the object's chosen axis onto +z, which look then turns along dir.
    const glm::quat axisToZ(glm::normalize(forwardAxis_), glm::vec3(0, 0, 1));
    transform_->SetRotation(look * axisToZ);
}

} // namespace Engine
