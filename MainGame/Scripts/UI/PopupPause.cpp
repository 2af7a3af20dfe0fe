/*
 * Freezes game time and locks gameplay while shown, and offers a way back into the game or out to
 * the home screen. OnEnable and OnDisable handle the lock, the time scale and the ads, whereas the
 * resume event is raised by the two buttons. Hiding the popup by another route therefore restores
 * time but raises no event.
 */
#include "MainGame/Scripts/UI/PopupPause.h"

#include "Engine/Core/Time.h"
#include "Engine/UI/Button.h"
#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/GameLogic/GridMgr.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/SceneMgr.h"

void PopupPause::GetAllComponents() {
    BaseUI::GetAllComponents();
    // Wiring here runs once per instance, at creation, so pooled shows do not stack up handlers.
    RequireButton("bt_resume")->onClick.Add(this, &PopupPause::OnResume);
    RequireButton("bt_home")->onClick.Add(this, &PopupPause::OnHome);
}

void PopupPause::OnEnable() {
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) return;
    mgr->generalVariables->isLockGameplay = true;
    Engine::Time::SetTimeScale(0);
    GameAdsMgr::ShowCollapOrMrecOrBanner(std::string(AdsPlacement::CollapPauseGame));
}

void PopupPause::OnDisable() {
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) return;
    mgr->generalVariables->isLockGameplay = false;
    Engine::Time::SetTimeScale(1);
    GameAdsMgr::HideCollapAndMrec(std::string(AdsPlacement::CollapPauseGame));
}

void PopupPause::OnResume() {
    GameMgr::instance->gameEvents->onResumeGame();
    Close();
}

void PopupPause::OnHome() {
    GameMgr* mgr = GameMgr::instance;
    // Time runs again before the resume event and the mode's own exit code, so neither executes
    // under a zero time scale.
    Engine::Time::SetTimeScale(1);
    mgr->gameEvents->onResumeGame();
    // The current mode's manager leaves first, while its scene is still in place; if it has no
    // instance, the step is skipped and the scene change still follows.
    switch (mgr->generalVariables->currentGameMode) {
        case GameMode::Sandbox:
            if (GridMgr::instance) GridMgr::instance->BackToHome();
            break;
        case GameMode::PlanetDestroy:
            if (PixelPlanetMgr::instance) PixelPlanetMgr::instance->BackToHome();
            break;
        case GameMode::LifeBox:
            if (PsychicDustMgr::instance) PsychicDustMgr::instance->BackToHome();
            break;
        case GameMode::CityDestroy:
            if (CitySmash::CitySmashMgr::instance) CitySmash::CitySmashMgr::instance->QuitGame();
            break;
    }
    mgr->sceneMgr->BackToHome();
    Close();
}
