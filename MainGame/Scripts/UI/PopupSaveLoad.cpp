/*
 * Pauses the sandbox while the popup is shown and lets the player load or save the slot chosen in
 * the base list. A load waits half a second under a ticket from the base class, then runs only if
 * the popup is still open. A save into an empty slot captures the board at once and writes it
 * after the wait, while a used slot goes to the confirm popup instead.
 */
#include "MainGame/Scripts/UI/PopupSaveLoad.h"

#include <memory>

#include "Engine/Scene/Object.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/PopupConfirmSave.h"
#include "MainGame/Scripts/UI/SaveSlotActions.h"

void PopupSaveLoad::SetUIEvents()
{
    RequireButton("bt_close")->onClick.Add([this] { Close(); });
    RequireButton("bt_load")->onClick.Add([this] { OnClickLoad(); });
    RequireButton("bt_save")->onClick.Add([this] { OnClickSave(); });
}

void PopupSaveLoad::OnEnable()
{
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) {
        return;
    }
    mgr->generalVariables->isLockGameplay = true;
    mgr->generalVariables->isPauseGame = true;
    mgr->gameEvents->onPauseGame();
    GameAdsMgr::ShowBanner();
}

void PopupSaveLoad::OnDisable()
{
    // The base call retires the ticket of a waiting load, so hiding the popup cancels it.
    SaveSlotListPopup::OnDisable();
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) {
        return;
    }
    mgr->generalVariables->isPauseGame = false;
    mgr->gameEvents->onResumeGame();
    mgr->generalVariables->isLockGameplay = false;
}

void PopupSaveLoad::OnClickLoad()
{
    int ticket = 0;
    if (!BeginPendingLoad(ticket)) {
        return;
    }
    const int slot = indexSelected;
    // The popup can be destroyed during the wait, so the callback holds a reference it can test,
    // not a bare pointer.
    Engine::ObjectRef<PopupSaveLoad> self(this);
    GameMgr::DelayAction(0.5f, [self, slot, ticket] {
        PopupSaveLoad* popup = self.Get();
        if (!popup) {
            return;
        }
        // Called before the other checks because it also clears the pending flag; returning
        // earlier would block later loads.
        const bool stillAsked = popup->EndPendingLoad(ticket);
        GameMgr* mgr = GameMgr::instance;
        if (!stillAsked || !popup->gameObject()->activeInHierarchy() || !mgr ||
            !mgr->generalVariables->isPauseGame) {
            return;
        }
        if (!SaveSlotActions::LoadWithAd(slot)) {
            return;
        }
        mgr->gameEvents->onResumeGame();
        popup->Close();
    });
}

void PopupSaveLoad::OnClickSave()
{
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) {
        return;
    }
    const int slot = indexSelected;
    if (SaveSlotActions::HasSave(slot)) {
        mgr->popupMgr->ShowPopup(PopupName::PopupConfirmSave, CanvasType::CanvasPopupGameplay);
        if (PopupConfirmSave* confirm = mgr->uiMgr->popupConfirmSave) {
            confirm->SetContent(slot);
            if (rectContent) {
                confirm->SetContentToPos(rectContent->anchoredPosition());
            }
        }
        return;
    }
    SaveSlotActions::ShowText(GridSaveSlots::kTextSaving);
    // The board as the player asked for it, whatever happens during the wait.
    auto snapshot = std::make_shared<SlotSnapshot>(SaveSlotActions::Capture());
    // The shared pointer lets the callback be copied without copying the board. The move empties
    // the snapshot, so the callback must run once only.
    mgr->DelayActionUseCoroutine(0.5f, [slot, snapshot] { SaveSlotActions::SaveWithAd(slot, std::move(*snapshot)); });
    Close();
}
