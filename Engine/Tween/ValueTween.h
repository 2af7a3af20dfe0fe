/*
 * Moves a value from a start to an end, reading it through a getter and writing it through a
 * setter. Startup settles both ends and returns the distance between them; Apply then blends them
 * by the eased fraction and hands the result to the setter. The overloads in detail supply the
 * blend and the distance for each type, so a new T needs one of each.
 */
#pragma once
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Render/Color.h"
#include "Engine/Tween/Tween.h"

namespace Engine {

namespace detail {
// The fraction is not clamped, so an ease that overshoots carries past the end: from 0 to 10, a
// fraction of 1.1 gives 11.
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline glm::vec2 TweenLerp(glm::vec2 a, glm::vec2 b, float t) { return a + (b - a) * t; }
inline glm::vec3 TweenLerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
inline glm::vec4 TweenLerp(const glm::vec4& a, const glm::vec4& b, float t) { return a + (b - a) * t; }
inline Color TweenLerp(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
inline glm::quat TweenLerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }

inline float TweenDistance(float a, float b) { return std::fabs(b - a); }
inline float TweenDistance(glm::vec2 a, glm::vec2 b) { return glm::length(b - a); }
inline float TweenDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(b - a); }
inline float TweenDistance(const glm::vec4& a, const glm::vec4& b) { return glm::length(b - a); }
inline float TweenDistance(const Color& a, const Color& b) {
    return glm::length(b.ToVec4() - a.ToVec4());
}
// The angle between two rotations in degrees. q and -q are the same rotation, hence fabs, and the
// cap at 1 keeps a rounding error from making acos return NaN. For a quarter turn the dot is about
// 0.707, acos gives 45 degrees and doubling gives 90.
inline float TweenDistance(const glm::quat& a, const glm::quat& b) {
    const float d = std::fabs(glm::dot(a, b));
    return glm::degrees(2.0f * std::acos(d > 1.0f ? 1.0f : d));
}
} // namespace detail

// A value moved from its value at start to an end value through a getter and a setter.
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {
        duration_ = duration;
    }
    // The end value is an offset from the start value.
    ValueTween* SetRelative(bool relative = true) {
        relative_ = relative;
        return this;
    }
    // Starts from this value instead of the current one.
    ValueTween* From(const T& start) {
        hasFrom_ = true;
        start_ = start;
        return this;
    }
    void Watch(const Object* obj) { WatchLife(obj); }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    float Startup() override {
        // The getter is read here and not in the constructor, so changes made to the value before
        // the start still count.
        if (!hasFrom_) start_ = getter_();
        // From here on end_ is absolute. After From, the offset counts from the given start.
        if (relative_) end_ = Offset(start_, end_);
        return detail::TweenDistance(start_, end_);
    }
    void Apply(float eased) override { setter_(detail::TweenLerp(start_, end_, eased)); }

private:
    static T Offset(const T& start, const T& by) {
        // Multiplying on the right turns around the start rotation's own axes.
        if constexpr (std::is_same_v<T, glm::quat>) return start * by;
        else return start + by;
    }

    std::function<T()> getter_;
    std::function<void(const T&)> setter_;
    T start_{};
    T end_;
    bool relative_ = false;
    bool hasFrom_ = false;
};

} // namespace Engine
