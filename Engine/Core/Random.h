#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

namespace Engine {

// A small seedable generator (xorshift128) with the engine's range conventions:
// an integer range excludes its upper end, a real range includes both ends.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 1) { Seed(seed); }

    void Seed(uint32_t seed);
    uint32_t NextU32();

    int Range(int minInclusive, int maxExclusive);           // [min, max); min when max <= min
    float Range(float minInclusive, float maxInclusive);     // [min, max]
    float Value();                                           // [0, 1]
    glm::vec2 InsideUnitCircle();                            // |p| <= 1
    bool Chance(float probability01) { return Value() < probability01; }

private:
    uint32_t s_[4]{};
};

// The one shared source that game code draws from; tests seed it (or replace its draws).
class Random {
public:
    static void InitState(uint32_t seed) { Source().Seed(seed); }
    static int Range(int minInclusive, int maxExclusive) { return Source().Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return Source().Range(minInclusive, maxInclusive); }
    static float Value() { return Source().Value(); }
    static glm::vec2 InsideUnitCircle() { return Source().InsideUnitCircle(); }
    static RandomSource& Source();
};

} // namespace Engine
