/*
 * Asks for confirmation while gameplay is locked and paused, and runs the opener's callback on OK.
 * OnEnable and OnDisable form a pair: what the first locks, pauses and shows, the second undoes,
 * whichever button closed the popup. The callback lasts for one show only.
 */
#include "MainGame/Scripts/UI/PopupChangeWeapon.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/UIMgr.h"

void PopupChangeWeapon::Awake() {
    BaseUI::Awake();
    if (GameMgr::instance && GameMgr::instance->uiMgr) GameMgr::instance->uiMgr->popupChangeWeapon = this;
}

void PopupChangeWeapon::GetAllComponents() {
    BaseUI::GetAllComponents();
    txt_content = FindPart<Engine::Text>("txt_content");
}

void PopupChangeWeapon::SetUIEvents() {
    RequireButton("bt_ok")->onClick.Add([this] {
        // The action runs from a copy, because hiding this popup from inside it would clear the
        // field while it is still executing.
        auto ok = callbackButtonOk;
        if (ok) ok();
        GameAdsMgr::ShowInter({});
        Close();
    });
    RequireButton("bt_cancel")->onClick.Add([this] { Close(); });
}

void PopupChangeWeapon::SetContentPopup(const std::string& content, std::function<void()> callbackok) {
    if (txt_content) txt_content->SetText(content);
    callbackButtonOk = std::move(callbackok);
}

void PopupChangeWeapon::OnEnable() {
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) return;
    mgr->generalVariables->isLockGameplay = true;
    mgr->gameEvents->onPauseGame();
    GameAdsMgr::ShowMrecOrBanner();
}

void PopupChangeWeapon::OnDisable() {
    // Dropping the callback keeps the next show from running a previous opener's action, so
    // SetContentPopup is needed for each show.
    callbackButtonOk = nullptr;
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) return;
    mgr->generalVariables->isLockGameplay = false;
    mgr->gameEvents->onResumeGame();
    GameAdsMgr::HideMrec();
    GameAdsMgr::ShowBanner();
}
