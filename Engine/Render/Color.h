/*
 * Pairs a float colour for arithmetic with a byte colour for storage. Sums and products may leave
 * [0, 1]; ToColor32 clamps them when packing, and ToColor goes back.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <glm/vec4.hpp>

namespace Engine {

// Declared early because each type returns the other; ToColor32 gets its body at the end, where
// both are complete.
struct Color32;

// Linear RGBA colour with components in [0, 1] (not clamped until packed).
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    static Color Lerp(const Color& a, const Color& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return LerpUnclamped(a, b, t);
    }
    // t outside [0, 1] extrapolates: from 0.2 to 0.6, t = 1.5 gives 0.8.
    static Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled along with the colour.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color&) const = default;

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    inline Color32 ToColor32() const;
};

// Packed 8-bit RGBA, byte order r, g, b, a in memory (the pixel format of textures).
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color32&) const = default;

    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};
// Holds the struct to four bytes with no padding, so an array of them is a tight pixel buffer.
static_assert(sizeof(Color32) == 4);

inline Color32 Color::ToColor32() const {
    // The cast truncates, so adding 0.5 rounds to nearest: 0.5 gives 128 and 1 gives 255. Clamping
    // first keeps the result within a byte.
    auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {q(r), q(g), q(b), q(a)};
}

} // namespace Engine
