/*
 * Finds the reset event through GameMgr, giving null when the manager or its hub is absent.
 */
#include "MainGame/Scripts/Weapon/PlanetReset.h"

#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"

Engine::Event<>* PlanetReset::Event() {
    GameMgr* mgr = GameMgr::instance;
    return mgr && mgr->gameEvents ? &mgr->gameEvents->onResetPlanet : nullptr;
}
