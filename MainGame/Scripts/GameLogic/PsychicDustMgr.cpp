#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"

#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/MainCameraRig.h"

void PsychicDustMgr::Awake() { instance = this; }

void PsychicDustMgr::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PsychicDustMgr::VisitFields(Engine::FieldVisitor& v) { v.Field("trContainBound", trContainBound); }

void PsychicDustMgr::EnterGamelay() {
    if (trContainBound) trContainBound->gameObject()->SetActive(true);
    MainCameraRig::ResetToOrthographic(GameMgr::instance->mainCamera);
}

void PsychicDustMgr::BackToHome() {
    StopAllCoroutines();
    if (trContainBound) trContainBound->gameObject()->SetActive(false);
}
