#pragma once

#include <cstdint>

// Marsaglia's xorshift32 (shifts 13, 17, 5). Both the cell reset and the simulation pass draw
// from streams of this generator; the arithmetic is unsigned 32-bit so every build gives the
// same words.
class XorShift32 {
public:
    static constexpr uint32_t Step(uint32_t s)
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }

    // The first word is one step of the seed.
    constexpr explicit XorShift32(uint32_t seed) : word_(Step(seed)) {}

    constexpr uint32_t Word() const { return word_; }

    // A draw in [min, max) from the current word; the stream then advances by one step.
    constexpr int32_t DrawInt(int32_t min, int32_t max)
    {
        const uint32_t range = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
        const auto offset = static_cast<uint32_t>((static_cast<uint64_t>(range) * word_) >> 32);
        word_ = Step(word_);
        return static_cast<int32_t>(static_cast<uint32_t>(min) + offset);
    }

    // ±(1 … 4): a magnitude draw in [1, 5), then a sign draw in [0, 2) that negates it on 1.
    constexpr int32_t DrawSignedStep()
    {
        const int32_t magnitude = DrawInt(1, 5);
        return DrawInt(0, 2) == 1 ? -magnitude : magnitude;
    }

private:
    uint32_t word_;
};
