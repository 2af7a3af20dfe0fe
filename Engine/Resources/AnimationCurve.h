/*
 * Declares a keyframe and a curve that owns a sorted list of them, so that values over time can be
 * built from presets or keys, evaluated and compared.
 */
#pragma once
#include <initializer_list>
#include <vector>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slope used on the segment that ends at this key; outTangent serves the one that starts here.
    float inTangent = 0;
    float outTangent = 0;
};

// A curve of keyframes evaluated with cubic Hermite segments; clamped outside its keys.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    void AddKey(const Keyframe& key);  // kept sorted by time
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool operator==(const AnimationCurve&) const;

private:
    // Must stay sorted by time. The keys() accessor is read-only, so outside code cannot break the
    // order.
    std::vector<Keyframe> keys_;
};

// Compares floats exactly, with no tolerance; the curve's own equality relies on it key by key.
inline bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent && a.outTangent == b.outTangent;
}

} // namespace Engine
