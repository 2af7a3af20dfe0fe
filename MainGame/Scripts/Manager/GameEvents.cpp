/*
 * Ties the pause, resume and restart events to one setter, so that raising any of them changes the
 * isPauseGame flag and the engine's time scale together.
 */
#include "MainGame/Scripts/Manager/GameEvents.h"

#include "Engine/Core/Time.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"

GameEvents::GameEvents(GameMgr* gameMgr_) : gameMgr(gameMgr_) { AddDefaulEvent(); }

void GameEvents::AddDefaulEvent() {
    onPauseGame.Add(this, &GameEvents::DefaultPause);
    onResumeGame.Add(this, &GameEvents::DefaultResume);
    onRestart.Add(this, &GameEvents::DefaultRestart);
}

void GameEvents::SetPause(bool paused) {
    // The flag is skipped while generalVariables does not exist yet, but the time scale is set
    // either way.
    if (gameMgr && gameMgr->generalVariables) gameMgr->generalVariables->isPauseGame = paused;
    Engine::Time::SetTimeScale(paused ? 0.0 : 1.0);
}

void GameEvents::DefaultPause() { SetPause(true); }
void GameEvents::DefaultResume() { SetPause(false); }
void GameEvents::DefaultRestart() { SetPause(false); }
