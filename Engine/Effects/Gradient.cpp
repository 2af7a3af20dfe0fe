/*
 * Looks up a colour by walking the keys in time order, which the constructor and `VisitFields`
 * both restore by sorting.
 */
#include "Engine/Effects/Gradient.h"

#include <algorithm>

#include "Engine/Resources/FieldVisitor.h"

namespace Engine {

void Gradient::Key::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("color", color);
}

Gradient::Gradient(std::vector<Key> keys) : keys_(std::move(keys)) { Sort(); }

void Gradient::Sort() {
    // Stable, so keys with equal times keep their given order and make a hard step: the first
    // counts up to that time, the last just after it.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::white();
    if (!(t > keys_.front().time)) return keys_.front().color;  // also NaN
    for (size_t i = 1; i < keys_.size(); ++i) {
        const Key& b = keys_[i];
        if (t <= b.time) {
            const Key& a = keys_[i - 1];
            const float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with t = 0.3 give (0.3 - 0.2) / 0.4 = 0.25 of the way.
            return span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
        }
    }
    return keys_.back().color;
}

void Gradient::VisitFields(FieldVisitor& v) {
    v.Field("keys", keys_);
    Sort();
}

} // namespace Engine
