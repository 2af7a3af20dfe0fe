#include "MainGame/Scripts/UI/UIGameplayCitySmash.h"

#include "Engine/Core/Time.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"

void UIGameplayCitySmash::GetAllComponents() {
    BaseUI::GetAllComponents();
    if (GameMgr::instance && GameMgr::instance->uiMgr) GameMgr::instance->uiMgr->uiGameplayCitySmash = this;
}

void UIGameplayCitySmash::OnDestroy() {
    if (GameMgr::instance && GameMgr::instance->uiMgr && GameMgr::instance->uiMgr->uiGameplayCitySmash == this) {
        GameMgr::instance->uiMgr->uiGameplayCitySmash = nullptr;
    }
    BaseUI::OnDestroy();
}

void UIGameplayCitySmash::StartCountdownOverlayWeapon(WeaponCitySmash weapon) {
    countdownWeapon = weapon;
    countdownStart = Engine::Time::time();
}
