/*
 * Confirms a save into a chosen slot, then captures the board and hands it to a delayed save. The
 * opener supplies the slot through SetContent and may move the content with SetContentToPos. The
 * delayed work holds its own slot and snapshot, so it does not depend on this popup, which closes
 * at once.
 */
#include "MainGame/Scripts/UI/PopupConfirmSave.h"

#include <memory>
#include <string>

#include "Engine/UI/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/SaveSlotActions.h"

void PopupConfirmSave::Awake()
{
    BaseUI::Awake();
    if (GameMgr::instance && GameMgr::instance->uiMgr) {
        GameMgr::instance->uiMgr->popupConfirmSave = this;
    }
}

void PopupConfirmSave::GetAllComponents()
{
    BaseUI::GetAllComponents();
    txt_title = FindPart<Engine::Text>("txt_title");
}

void PopupConfirmSave::SetUIEvents()
{
    RequireButton("bt_confirm")->onClick.Add([this] { OnClickConfirm(); });
    RequireButton("bt_cancel")->onClick.Add([this] { Close(); });
}

void PopupConfirmSave::SetContent(int _slot)
{
    slotSelected = _slot;
    if (txt_title) {
        // Slots count from zero in code and from one on screen: slot 0 reads "Save To Slot 1?".
        txt_title->SetText("Save To Slot " + std::to_string(_slot + 1) + "?");
    }
}

void PopupConfirmSave::SetContentToPos(glm::vec2 _newAnchorPos)
{
    if (rectContent) {
        rectContent->SetAnchoredPosition(_newAnchorPos);
    }
}

void PopupConfirmSave::OnEnable() { GameAdsMgr::ShowMrecOrBanner(); }

void PopupConfirmSave::OnDisable()
{
    GameAdsMgr::HideMrec();
    GameAdsMgr::ShowBanner();
}

void PopupConfirmSave::OnClickConfirm()
{
    const int slot = slotSelected;
    SaveSlotActions::ShowText(GridSaveSlots::kTextSaving);
    // The board as the player confirmed it, whatever happens during the wait.
    auto snapshot = std::make_shared<SlotSnapshot>(SaveSlotActions::Capture());
    // The snapshot is moved out when the action runs, so the action is good for a single run.
    GameMgr::DelayAction(0.5f, [slot, snapshot] { SaveSlotActions::SaveWithAd(slot, std::move(*snapshot)); });
    Close();
}
