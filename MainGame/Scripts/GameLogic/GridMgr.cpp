#include "MainGame/Scripts/GameLogic/GridMgr.h"

#include "Engine/Core/Debug.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/MainCameraRig.h"

void GridMgr::Awake() { instance = this; }

void GridMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GridMgr::EnterGame() {
    Engine::Debug::Log("enter sandbox");
    GameMgr* mgr = GameMgr::instance;
    if (mgr->sandboxObject) mgr->sandboxObject->SetActive(true);
    MainCameraRig::ResetToOrthographic(mgr->mainCamera);
}

void GridMgr::BackToHome() { StopAllCoroutines(); }
