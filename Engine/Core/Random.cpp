/*
 * Produces random numbers from four 32-bit words of state. Value and both Ranges draw through
 * NextU32, so one seed fixes the whole sequence. On the shared source, the Ranges first ask
 * RandomScript, and a scripted answer leaves the generator's state unmoved.
 */
#include "Engine/Core/Random.h"

#include "Engine/Core/RandomScript.h"

namespace Engine {

void RandomSource::Seed(uint32_t seed) {
    // Spread the seed over the state the usual way (a 32-bit LCG); never all zero.
    s_[0] = seed;
    for (int i = 1; i < 4; ++i) s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    // From an all-zero state NextU32 would return 0 forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomSource::NextU32() {
    uint32_t t = s_[0] ^ (s_[0] << 11);
    s_[0] = s_[1];
    s_[1] = s_[2];
    s_[2] = s_[3];
    s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
    return s_[3];
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
    int scripted = 0;
    if (this == &Random::Source() && RandomScript::Take(minInclusive, maxExclusive, scripted)) return scripted;
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span of two ints can exceed an int. For Range(-5, 5) the span
    // is 10, so a draw of 27 gives -5 + 7 = 2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU32() % span));
}

float RandomSource::Value() {
    // 24 random bits over [0, 1], both ends reachable.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xFFFFFF);
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    float scripted = 0;
    if (this == &Random::Source() && RandomScript::Take(minInclusive, maxInclusive, scripted)) return scripted;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec2 RandomSource::InsideUnitCircle() {
    for (;;) {
        // Points in the square's corners are drawn again, which keeps the spread even but makes
        // the number of draws vary.
        glm::vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

RandomSource& Random::Source() {
    static RandomSource source(1);
    return source;
}

} // namespace Engine
