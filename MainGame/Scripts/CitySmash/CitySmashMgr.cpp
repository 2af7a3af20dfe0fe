#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/MainCameraRig.h"

namespace CitySmash {

void CitySmashMgr::Awake() { instance = this; }

void CitySmashMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CitySmashMgr::ShowBounds(bool on) {
    for (Engine::Transform* c : transform()->children()) {
        if (c->name() == "Bounds") c->gameObject()->SetActive(on);
    }
}

void CitySmashMgr::EnterGame() {
    GameMgr* mgr = GameMgr::instance;
    mgr->generalVariables->cntFireEffectInScene = 0;
    ShowBounds(true);
    MainCameraRig::SetPerspective(mgr->mainCamera, {0, -10, -130}, 45);
    MainCameraRig::TiltGrandparent(mgr->mainCamera, 56);
    if (mgr->sandboxObject) mgr->sandboxObject->SetActive(false);
}

void CitySmashMgr::QuitGame() {
    GameMgr* mgr = GameMgr::instance;
    MainCameraRig::ResetToOrthographic(mgr->mainCamera);
    if (mgr->sandboxObject) mgr->sandboxObject->SetActive(false);
    mgr->gameEvents->onRestartCityDestroy();
    ShowBounds(false);
}

} // namespace CitySmash
