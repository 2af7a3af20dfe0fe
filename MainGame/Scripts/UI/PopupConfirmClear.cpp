/*
 * Holds the game locked and paused while the player decides, and runs the opener's callback only
 * on confirmation. Both buttons end in Close, and the release of the lock, the pause flag and the
 * ad sits in OnDisable, so it also happens when something else hides the popup.
 */
#include "MainGame/Scripts/UI/PopupConfirmClear.h"

#include "Engine/UI/Button.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/UIMgr.h"

void PopupConfirmClear::Awake() {
    BaseUI::Awake();
    if (GameMgr::instance && GameMgr::instance->uiMgr) GameMgr::instance->uiMgr->popupConfirmClear = this;
}

void PopupConfirmClear::SetUIEvents() {
    RequireButton("bt_confirm")->onClick.Add([this] {
        // The action may close other screens; keep it out of the field the hiding step clears.
        auto confirm = callbackConfirm;
        if (confirm) confirm();
        Close();
    });
    RequireButton("bt_cancel")->onClick.Add([this] { Close(); });
}

void PopupConfirmClear::OnEnable() {
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) return;
    mgr->generalVariables->isLockGameplay = true;
    // The flag is set before the event, so listeners that read it already see the paused state.
    mgr->generalVariables->isPauseGame = true;
    mgr->gameEvents->onPauseGame();
    GameAdsMgr::ShowMrecOrBanner();
}

void PopupConfirmClear::OnDisable() {
    // This comes before the manager check, so the callback is released even when no GameMgr
    // exists.
    callbackConfirm = nullptr;
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) return;
    mgr->generalVariables->isLockGameplay = false;
    mgr->generalVariables->isPauseGame = false;
    mgr->gameEvents->onResumeGame();
    GameAdsMgr::HideMrec();
    GameAdsMgr::ShowBanner();
}
