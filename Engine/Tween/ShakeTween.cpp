/*
 * Shakes a transform by drawing a list of offsets once in Startup and moving in straight lines
 * between neighbouring ones in Apply. All random draws happen in Startup, so Apply depends only on
 * the fraction it is given. Each write is the stored origin plus an offset, so nothing accumulates
 * from frame to frame.
 */
#include "Engine/Tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "Engine/Core/Random.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

ShakeTween::ShakeTween(Transform* transform, ShakeKind kind, float duration, glm::vec3 strength, int vibrato,
                       float randomness, bool snapping, bool fadeOut, uint32_t seed, ShakeRandomnessMode mode)
    : transform_(transform), kind_(kind), strength_(strength), vibrato_(std::max(vibrato, 1)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)), snapping_(snapping), fadeOut_(fadeOut), seed_(seed),
      mode_(mode) {
    duration_ = duration;
    WatchLife(transform);
    SetTarget(transform);
    // Linear spaces the swings evenly in time; left Unset, the tween would take the default ease
    // and bunch them.
    SetEase(Ease::Linear);
}

float ShakeTween::Startup() {
    switch (kind_) {
        case ShakeKind::Position: origin_ = transform_->localPosition(); break;
        case ShakeKind::Rotation: origin_ = transform_->localEulerAngles(); break;
        case ShakeKind::Scale: origin_ = transform_->localScale(); break;
    }
    RandomSource rng(seed_);
    // A vibrato of 10 over 0.5 seconds gives 5 swings. The minimum of two leaves one real swing
    // before the closing zero and keeps the fade's divisor from being zero.
    const int swings = std::max(2, static_cast<int>(std::lround(vibrato_ * std::max(duration_, 0.0f))));
    offsets_.assign(static_cast<size_t>(swings), glm::vec3(0));
    const float pi = std::numbers::pi_v<float>;
    float yaw = rng.Range(0.0f, 360.0f), pitch = rng.Range(-90.0f, 90.0f);
    glm::vec3 last(0);
    // Stops one short, so the last entry stays zero and the final leg leads back to the origin.
    for (int i = 0; i < swings - 1; ++i) {
        // With 5 swings the fading factors are 1, 0.75, 0.5 and 0.25.
        const float fade = fadeOut_ ? 1.0f - static_cast<float>(i) / (swings - 1) : 1.0f;
        if (mode_ == ShakeRandomnessMode::Full) {
            // Uniform over the sphere for the first swing, then over the cone around the reverse.
            const float cosMax = i == 0 ? -1.0f : std::cos(randomness_ * pi / 180.0f);
            // Drawing the cosine evenly, rather than the angle, is what makes the directions
            // uniform over the cone's surface. The max keeps rounding from putting a negative
            // number under the root.
            const float cosT = rng.Range(cosMax, 1.0f), sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
            const float phi = rng.Range(0.0f, 2 * pi);
            const glm::vec3 axis = i == 0 ? glm::vec3(0, 0, 1) : -last;
            // Any vector not parallel to axis will do; switching near x keeps the cross product
            // from vanishing.
            const glm::vec3 helper = std::fabs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
            const glm::vec3 u = glm::normalize(glm::cross(axis, helper)), w = glm::cross(axis, u);
            // Kept at unit length, before strength and fade, because the next swing uses its
            // reverse as the cone's axis.
            last = glm::normalize(axis * cosT + (u * std::cos(phi) + w * std::sin(phi)) * sinT);
            offsets_[static_cast<size_t>(i)] = last * strength_ * fade;
            continue;
        }
        if (i > 0) {
            // The next swing turns away from the last by up to `randomness`, mostly the other way.
            yaw += 180.0f + rng.Range(-randomness_, randomness_);
            pitch = std::clamp(-pitch + rng.Range(-randomness_, randomness_) * 0.5f, -90.0f, 90.0f);
        }
        const float y = yaw * pi / 180.0f, p = pitch * pi / 180.0f;
        const glm::vec3 dir(std::cos(p) * std::cos(y), std::cos(p) * std::sin(y), std::sin(p));
        offsets_[static_cast<size_t>(i)] = dir * strength_ * fade;
    }
    return 0;
}

void ShakeTween::Apply(float eased) {
    if (offsets_.empty()) return;
    const float f = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(offsets_.size());
    // i is the swing being moved towards: with 5 offsets, 0.5 gives f = 2.5, halfway from
    // offsets_[1] to offsets_[2].
    const int i = std::min(static_cast<int>(f), static_cast<int>(offsets_.size()) - 1);
    const float local = f - static_cast<float>(i);
    const glm::vec3 from = i == 0 ? glm::vec3(0) : offsets_[static_cast<size_t>(i - 1)];
    glm::vec3 offset = eased >= 1.0f ? glm::vec3(0) : from + (offsets_[static_cast<size_t>(i)] - from) * local;
    if (snapping_) offset = glm::round(offset);
    const glm::vec3 v = origin_ + offset;
    switch (kind_) {
        case ShakeKind::Position: transform_->SetLocalPosition(v); break;
        case ShakeKind::Rotation: transform_->SetLocalEulerAngles(v); break;
        case ShakeKind::Scale: transform_->SetLocalScale(v); break;
    }
}

} // namespace Engine
