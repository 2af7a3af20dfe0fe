/*
 * Moves the game between home and a mode by switching canvases, popups, coroutines and ads in a
 * set order. The four mode loaders differ only in the mode, screen and manager they hand to
 * EnterMode. Both directions stop the old Back-key loops before starting their own, so one loop
 * handles the key at a time. The ad-break loop is restarted on entering a mode and stopped on
 * going home. The screen remembered at entry later tells the Back key which pause button to press.
 */
#include "MainGame/Scripts/Manager/SceneMgr.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Runtime/Application.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Button.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"
#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"
#include "MainGame/Scripts/Config/AdsPlacement.h"
#include "MainGame/Scripts/GameLogic/GridMgr.h"
#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Manager/AdsFront.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/InAppReviewMgr.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"
#include "MainGame/Scripts/Manager/RemoteConfigMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"

namespace {
// Turns a null singleton into an exception that names it, for example "GridMgr.instance is not
// set", instead of a null dereference inside the mode's entry call.
template <class T>
T& Require(T* instance, const char* name) {
    if (!instance) throw std::runtime_error(std::string(name) + ".instance is not set");
    return *instance;
}
} // namespace

// The screen is shown and the gameplay lock released before enter runs, and the key and ad loops
// start only after it returns. An exception from enter therefore skips those later steps.
template <class Enter>
void SceneMgr::EnterMode(GameMode mode, PopupName screen, Enter&& enter) {
    GameAdsMgr::Front().ShowConsentForm();
    gameMgr->generalVariables->currentGameMode = mode;
    // PressModePauseButton looks this screen up later, so it has to change with the mode.
    modeScreen_ = screen;
    // Time scale is global, so a value left by the previous screen would otherwise carry into the
    // new mode.
    Engine::Time::SetTimeScale(1);
    PopupMgr& popups = *gameMgr->popupMgr;
    popups.ActiveCanvasGameplay();
    popups.DeactiveCanvasHome();
    popups.ShowPopup(screen, CanvasType::CanvasGameplay);
    popups.HidePopUp(PopupName::UIHome);
    gameMgr->generalVariables->isLockGameplay = false;
    enter();
    // The home loop quits the application on Escape; left running, it would do so in the middle of
    // a mode.
    StopBackKeyChecks();
    corouCheckInputGameplay = gameMgr->StartCoroutine(ieCheckInputGameplay());
    // Stopping the previous loop first keeps a single ad-break timer, and its wait starts afresh
    // with each entry.
    gameMgr->StopCoroutine(corouAutoShowInter);
    corouAutoShowInter = gameMgr->StartCoroutine(ieAutoShowInterGameplay());
    ShowMrecEnterGameplay();
}

void SceneMgr::LoadGameplaySandbox() {
    EnterMode(GameMode::Sandbox, PopupName::UIGameplay,
              [] { Require(GridMgr::instance, "GridMgr").EnterGame(); });
}

void SceneMgr::LoadGameplayPlanetDestroy() {
    EnterMode(GameMode::PlanetDestroy, PopupName::UIGameplayPixelPlanet,
              [] { Require(PixelPlanetMgr::instance, "PixelPlanetMgr").EnterGame(); });
}

void SceneMgr::LoadGameplayPsychic() {
    EnterMode(GameMode::LifeBox, PopupName::UIGameplayPsychic,
              [] { Require(PsychicDustMgr::instance, "PsychicDustMgr").EnterGamelay(); });
}

void SceneMgr::LoadGameplayCityDestroy() {
    EnterMode(GameMode::CityDestroy, PopupName::UIGameplayCityDestroy,
              [] { Require(CitySmash::CitySmashMgr::instance, "CitySmashMgr").EnterGame(); });
}

void SceneMgr::ShowMrecEnterGameplay() {
    // A true result ends the choice here. Otherwise the banner is the fallback while no Mrec is
    // ready; with one ready, the popup needs the remote flag, whose default is false, so by
    // default nothing more is shown.
    if (GameAdsMgr::Front().ShowAds(std::string(AdsPlacement::CollapEnterGameplay), {}, {}, false)) return;
    if (!GameAdsMgr::IsMrecReady()) {
        GameAdsMgr::ShowBanner();
    } else if (RemoteConfigMgr::GetValueRemoteConfig<bool>(FirebaseRemoteKey::IsShowMrecEnterGame)) {
        gameMgr->popupMgr->ShowPopup(PopupName::PopupAdsMedium, CanvasType::CanvasPopupGeneral);
    }
}

void SceneMgr::StopBackKeyChecks() {
    gameMgr->StopCoroutine(corouCheckInputGameplay);
    gameMgr->StopCoroutine(corouCheckInputHome);
}

// Hides all four mode screens instead of only the remembered one, so it does not depend on which
// mode was left. It also stops the ad-break loop, which would otherwise raise its popup over home.
void SceneMgr::LoadSceneHome() {
    Engine::Time::SetTimeScale(1);
    GameAdsMgr::Front().HideAds(std::string(AdsPlacement::CollapEnterGameplay));
    PopupMgr& popups = *gameMgr->popupMgr;
    popups.ActiveCanvasHome();
    popups.DeactiveCanvasGameplay();
    if (gameMgr->sandboxObject) gameMgr->sandboxObject->SetActive(false);
    popups.ShowPopup(PopupName::UIHome, CanvasType::CanvasMainHome);
    popups.HidePopUp(PopupName::UIGameplay);
    popups.HidePopUp(PopupName::UIGameplayPixelPlanet);
    popups.HidePopUp(PopupName::UIGameplayPsychic);
    popups.HidePopUp(PopupName::UIGameplayCityDestroy);
    StopBackKeyChecks();
    corouCheckInputHome = gameMgr->StartCoroutine(ieCheckInputHome());
    gameMgr->StopCoroutine(corouAutoShowInter);
}

// The first return home goes to the rating request and skips the ads; later returns, with the flag
// stored, go on to the banner or Mrec choice.
void SceneMgr::BackToHome() {
    LoadSceneHome();
    if (!PrefsMgr::IsRateGame()) {
        LibAds::AdsLibVariables::causeLeaveGame = LibAds::CauseLeaveGame::RateGame;
        // Stored before the request is made, so the request is not repeated on the next return,
        // whatever its outcome.
        PrefsMgr::SetIsRateGame(true);
        gameMgr->inAppReviewMgr->RateAndReview();
        return;
    }
    if (!GameAdsMgr::IsMrecReady()) {
        GameAdsMgr::ShowBanner();
    } else if (RemoteConfigMgr::GetValueRemoteConfig<bool>(FirebaseRemoteKey::IsShowMrecBackHome)) {
        // The delayed call captures the GameMgr pointer by value, so it does not depend on this
        // SceneMgr when it runs.
        GameMgr* mgr = gameMgr;
        mgr->WaitEndOfFrame([mgr] { mgr->popupMgr->ShowPopup(PopupName::PopupAdsMedium, CanvasType::CanvasPopupGeneral); });
    }
}

Engine::Routine SceneMgr::ieCheckInputHome() {
    // Gives the Back press that led here time to pass, so it is not read again as a request to
    // quit.
    co_await Engine::WaitForSeconds{kBackKeyGuardSeconds};
    for (;;) {
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) Engine::Application::Quit();
        co_await Engine::WaitForNextFrame{};
    }
}

Engine::Routine SceneMgr::ieCheckInputGameplay() {
    co_await Engine::WaitForSeconds{kBackKeyGuardSeconds};
    for (;;) {
        // While the pause popup is already open, Back does nothing here, which avoids opening it
        // twice.
        if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape) && !gameMgr->popupMgr->CheckPopupActive(PopupName::PopupPause)) {
            PressModePauseButton();
        }
        co_await Engine::WaitForNextFrame{};
    }
}

void SceneMgr::PressModePauseButton() {
    // The screen's own button knows its popup canvas and whether the mode pauses on the event
    // (the sandbox stops its board that way).
    const auto* row = gameMgr->popupMgr->uiPrefabs.Find(modeScreen_);
    // Each lookup step passes null on, so a missing row, prefab, active copy, "bt_pause" child or
    // Button component ends at the direct popup below.
    Engine::GameObject* screen = row && row->uiPrefab ? SimplePool::GetLastActiveobj(row->uiPrefab) : nullptr;
    Engine::Transform* t = screen ? TransformUltil::FindTransformRecursive(screen->transform(), "bt_pause") : nullptr;
    auto* button = t ? t->gameObject()->GetComponent<Engine::Button>() : nullptr;
    // A disabled or hidden button is not pressed, because a player could not tap it either; the
    // popup is then opened directly.
    if (button && button->IsInteractable() && t->gameObject()->activeInHierarchy()) {
        button->onClick();
        return;
    }
    gameMgr->popupMgr->ShowPopup(PopupName::PopupPause, CanvasType::CanvasPopupGeneral);
}

float SceneMgr::AdsBreakSeconds() {
    const float seconds = RemoteConfigMgr::GetValueRemoteConfig<float>(FirebaseRemoteKey::DelayShowAdsBreak);
    // The finite check is needed because NaN compares false with the minimum and would slip
    // through. A remote 3 gives 10, the default 70 stays 70, and infinity gives 10.
    if (!std::isfinite(seconds) || seconds < kMinAdsBreakSeconds) return kMinAdsBreakSeconds;
    return seconds;
}

Engine::Routine SceneMgr::ieAutoShowInterGameplay() {
    for (;;) {
        // The delay is read again on every round, so a newly activated remote value applies from
        // the next wait. The loop has no exit of its own and runs until its coroutine is stopped.
        co_await Engine::WaitForSeconds{AdsBreakSeconds()};
        gameMgr->popupMgr->ShowPopup(PopupName::PopupDelayShowAds, CanvasType::CanvasPopupGameplay);
    }
}
