#pragma once
#include <functional>

#include "Engine/Scene/Routine.h"
#include "MainGame/Scripts/Manager/GameMode.h"
#include "MainGame/Scripts/Manager/PopupName.h"

class GameMgr;

// Switches the one scene between the home screen and the four modes: canvases, screens, the
// mode managers, the Back-key checks, the ad break and the entry and return ads.
class SceneMgr {
public:
    // The ad break waits at least this long, whatever the remote value says.
    static constexpr float kMinAdsBreakSeconds = 10.0f;
    static constexpr float kBackKeyGuardSeconds = 0.2f;

    explicit SceneMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}

    GameMgr* gameMgr;
    std::function<void()> callbackLoadSceneDone;
    Engine::Coroutine corouCheckInputHome;
    Engine::Coroutine corouCheckInputGameplay;
    Engine::Coroutine corouAutoShowInter;

    void LoadSceneHome();
    void BackToHome();
    void LoadGameplaySandbox();
    void LoadGameplayPlanetDestroy();
    void LoadGameplayPsychic();
    void LoadGameplayCityDestroy();
    void ShowMrecEnterGameplay();

    Engine::Routine ieCheckInputHome();
    Engine::Routine ieCheckInputGameplay();
    Engine::Routine ieAutoShowInterGameplay();

    // Seconds of the next ad-break wait: the remote value, never below the minimum.
    static float AdsBreakSeconds();

private:
    template <class Enter>
    void EnterMode(GameMode mode, PopupName screen, Enter&& enter);
    void StopBackKeyChecks();
    // Back during a mode does what the mode screen's pause button does.
    void PressModePauseButton();

    PopupName modeScreen_ = PopupName::UIGameplay;
};
