/*
 * Reaches the event hub and the fire counter through GameMgr, giving null when the manager or the
 * needed part is absent, so callers must test the result.
 */
#include "MainGame/Scripts/CitySmash/CityShell.h"

#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"

namespace CitySmash {

GameEvents* CityShell::Events() {
    return GameMgr::instance ? GameMgr::instance->gameEvents.get() : nullptr;
}

int* CityShell::FireCount() {
    if (!GameMgr::instance || !GameMgr::instance->generalVariables) return nullptr;
    return &GameMgr::instance->generalVariables->cntFireEffectInScene;
}

} // namespace CitySmash
