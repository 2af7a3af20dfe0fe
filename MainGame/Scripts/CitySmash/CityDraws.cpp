/*
 * Sends range draws to a script when one is set and to the engine's shared source otherwise. The
 * scripts are static, so one that is set serves every caller until it is cleared.
 */
#include "MainGame/Scripts/CitySmash/CityDraws.h"

#include <glm/geometric.hpp>

#include "Engine/Core/Random.h"

namespace CitySmash {

namespace {
CityDraws::IntScript& IntSlot() {
    static CityDraws::IntScript script;
    return script;
}
CityDraws::FloatScript& FloatSlot() {
    static CityDraws::FloatScript script;
    return script;
}
} // namespace

int CityDraws::Range(int minInclusive, int maxExclusive) {
    if (IntSlot()) return IntSlot()(minInclusive, maxExclusive);
    return Engine::Random::Range(minInclusive, maxExclusive);
}

float CityDraws::Range(float minInclusive, float maxInclusive) {
    if (FloatSlot()) return FloatSlot()(minInclusive, maxInclusive);
    return Engine::Random::Range(minInclusive, maxInclusive);
}

glm::vec3 CityDraws::InsideUnitSphere() {
    // Rejection from the cube: uniform in the ball, and ends after a few tries on average.
    for (;;) {
        // Drawn straight from the engine, not through Range: a script that kept answering 1 would
        // give (1, 1, 1), whose squared length is 3, and the loop would never end.
        const glm::vec3 p(Engine::Random::Range(-1.0f, 1.0f), Engine::Random::Range(-1.0f, 1.0f),
                          Engine::Random::Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

void CityDraws::ScriptIntsForTesting(IntScript script) { IntSlot() = std::move(script); }
void CityDraws::ScriptFloatsForTesting(FloatScript script) { FloatSlot() = std::move(script); }

} // namespace CitySmash
