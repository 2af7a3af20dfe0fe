#pragma once
#include <initializer_list>

namespace Engine {

// Scripted answers for draws of the shared source (`Random`), for tests that need one exact
// draw out of a routine: the next draws of exactly Range(min, max) return the queued values in
// order, then that range draws from the generator again. Draws of other ranges, and of other
// sources, are not touched.
class RandomScript {
public:
    static void Queue(int minInclusive, int maxExclusive, std::initializer_list<int> values);
    static void Queue(float minInclusive, float maxInclusive, std::initializer_list<float> values);
    // Forgets every queued value.
    static void Clear();
    // Values still queued, over all ranges.
    static int Pending();

    // Used by the shared source: the next queued value of the range, if any.
    static bool Take(int minInclusive, int maxExclusive, int& value);
    static bool Take(float minInclusive, float maxInclusive, float& value);
};

} // namespace Engine
