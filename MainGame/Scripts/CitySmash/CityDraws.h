#pragma once
#include <functional>

#include <glm/vec3.hpp>

namespace CitySmash {

// The city actors' random draws, from the shared Engine::Random source. Ranges can be scripted
// in tests (a break's fire chances, an earthquake's damage, waits); directions cannot.
class CityDraws {
public:
    using IntScript = std::function<int(int minInclusive, int maxExclusive)>;
    using FloatScript = std::function<float(float minInclusive, float maxInclusive)>;

    // [min, max), or what the script answers while one is set.
    static int Range(int minInclusive, int maxExclusive);
    // [min, max], or what the script answers while one is set.
    static float Range(float minInclusive, float maxInclusive);
    // A point drawn uniformly within the unit ball.
    static glm::vec3 InsideUnitSphere();

    // Answers every integer draw until cleared (an empty function clears it).
    static void ScriptIntsForTesting(IntScript script);
    static void ScriptFloatsForTesting(FloatScript script);
};

} // namespace CitySmash
