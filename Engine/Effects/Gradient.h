#pragma once
#include <vector>

#include "Engine/Render/Color.h"

namespace Engine {

class FieldVisitor;

// A colour over [0, 1]: keys sorted by time, linear between them, held outside them. No keys is
// white.
class Gradient {
public:
    struct Key {
        float time = 0;
        Color color = Color::white();
        void VisitFields(FieldVisitor& v);
    };

    Gradient() = default;
    explicit Gradient(std::vector<Key> keys);
    static Gradient Fade(const Color& from, const Color& to) { return Gradient({{0, from}, {1, to}}); }

    Color Evaluate(float t) const;
    const std::vector<Key>& keys() const { return keys_; }
    void VisitFields(FieldVisitor& v);

private:
    void Sort();
    std::vector<Key> keys_;
};

} // namespace Engine
