#include "MainGame/Scripts/GameLogic/PixelPlanetMgr.h"

#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/MainCameraRig.h"

void PixelPlanetMgr::Awake() { instance = this; }

void PixelPlanetMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PixelPlanetMgr::EnterGame() {
    GameMgr* mgr = GameMgr::instance;
    if (mgr->sandboxObject) mgr->sandboxObject->SetActive(false);
    MainCameraRig::SetPerspective(mgr->mainCamera, {0, -10, -150}, 60);
    if (CitySmash::CitySmashMgr::instance) CitySmash::CitySmashMgr::instance->ShowBounds(false);
    mgr->gameEvents->onResetPlanet();
}

void PixelPlanetMgr::BackToHome() {
    GameMgr* mgr = GameMgr::instance;
    if (mgr->sandboxObject) mgr->sandboxObject->SetActive(false);
    MainCameraRig::ResetToOrthographic(mgr->mainCamera);
    mgr->gameEvents->onResetPlanet();
    StopAllCoroutines();
}
