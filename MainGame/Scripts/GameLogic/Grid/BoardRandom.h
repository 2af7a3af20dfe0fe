#pragma once

#include <cstdint>

#include "MainGame/Scripts/GameLogic/Grid/XorShift32.h"

// The main thread's random source as the board sees it: colour picks, the visit permutation
// and the frame's random number. The scene component adapts the engine's shared source.
class BoardRandom {
public:
    virtual ~BoardRandom() = default;
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int32_t Range(int32_t minInclusive, int32_t maxExclusive) = 0;
};

// A seeded source for tests, benchmarks and headless runs.
class SeededBoardRandom final : public BoardRandom {
public:
    explicit SeededBoardRandom(uint32_t seed) : stream_(seed == 0 ? 1u : seed) {}

    int32_t Range(int32_t minInclusive, int32_t maxExclusive) override
    {
        if (maxExclusive <= minInclusive) {
            return minInclusive;
        }
        return stream_.DrawInt(minInclusive, maxExclusive);
    }

private:
    XorShift32 stream_;
};
