/*
 * Burns a plant down as a coroutine that alternates between throwing from the fire points and
 * counting down the plant's own timer, then despawns the plant. The caller supplies the points and
 * the fire chance through the setting.
 */
#include "MainGame/Scripts/DotElement/PlantBurning.h"

#include <glm/gtc/quaternion.hpp>

#include "Engine/Core/Random.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/DotElement/BaseDotElement.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"

namespace {
void ThrowFire(const Engine::Transform* points, const PlantBurning::Setting& s) {
    PsychicDustMgr* mgr = PsychicDustMgr::instance;
    // Without points or a manager nothing is thrown, yet the burn still runs its course.
    if (!points || !mgr) return;
    const glm::quat id(1, 0, 0, 0);
    for (const Engine::Transform* point : points->children()) {
        const glm::vec3 p = point->position();
        const glm::vec2 at{p.x, p.y};
        if (s.Fires(Engine::Random::Range(0, 100))) {
            mgr->SpawnElement(DotElementType::Fire, at + Engine::Random::InsideUnitCircle() * 0.1f, id, s.underManager);
        }
        // Ash has its own draw, so one point can throw both in the same tick.
        if (PlantBurning::ThrowsAsh(Engine::Random::Range(0, 100), mgr->cnt_dot_element)) {
            mgr->SpawnElement(DotElementType::Ash, at, id, s.underManager);
        }
    }
}
} // namespace

bool PlantBurning::ThrowsAsh(int draw, int dotElements) { return draw == 0 && dotElements < GameConfig::LIMIT_DOT_ELEMENT; }

Engine::Routine PlantBurning::ieBurn(BaseDotElement* plant, float* cntDelayfiring, float timeFire, Setting setting) {
    *cntDelayfiring = timeFire + Engine::Random::Range(-1.0f, 1.0f);
    for (;;) {
        ThrowFire(setting.firePoints, setting);
        co_await Engine::WaitForSeconds{kTick};
        *cntDelayfiring -= kTick;
        // A start of 2.0 leaves about 0.02 after 33 ticks and falls below zero on the 34th, so the
        // plant goes after roughly 2.04 seconds.
        if (*cntDelayfiring < 0) {
            plant->DespawnThis();
            co_return;
        }
    }
}
