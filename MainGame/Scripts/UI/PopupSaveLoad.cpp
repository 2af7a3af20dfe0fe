#include "MainGame/Scripts/UI/PopupSaveLoad.h"

#include <memory>

#include "Engine/Scene/Object.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/PopupConfirmSave.h"
#include "MainGame/Scripts/UI/SaveSlotActions.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"

void PopupSaveLoad::GetAllComponents()
{
    BaseUI::GetAllComponents();
    trSlots = FindPart("slots");
    slotUIs.clear();
    if (!trSlots) {
        return;
    }
    for (int i = 0; i < trSlots->childCount(); ++i) {
        Engine::Transform* child = trSlots->GetChild(i);
        if (auto* button = child->gameObject()->GetComponent<Engine::Button>()) {
            button->onClick.Add([this, i] { OnClickSlot(i); });
        }
        ModelUISlot ui;
        if (Engine::Transform* t = TransformUltil::FindTransformRecursive(child, "img_preview")) {
            ui.img_preview = t->gameObject()->GetComponent<Engine::Image>();
        }
        if (Engine::Transform* t = TransformUltil::FindTransformRecursive(child, "selected")) {
            ui.go_selected = t->gameObject();
        }
        slotUIs.push_back(ui);
    }
}

void PopupSaveLoad::SetUIEvents()
{
    RequireButton("bt_close")->onClick.Add([this] { Close(); });
    RequireButton("bt_load")->onClick.Add([this] { OnClickLoad(); });
    RequireButton("bt_save")->onClick.Add([this] { OnClickSave(); });
}

void PopupSaveLoad::AddDelegateEvent()
{
    if (GameMgr::instance && GameMgr::instance->gameEvents) {
        GameMgr::instance->gameEvents->onSaveToSlot.Add(this, &PopupSaveLoad::OnSaveSlot);
    }
}

void PopupSaveLoad::RemoveDelegateEvent()
{
    if (GameMgr::instance && GameMgr::instance->gameEvents) {
        GameMgr::instance->gameEvents->onSaveToSlot.Remove(this, &PopupSaveLoad::OnSaveSlot);
    }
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
    // A load asked for before the popup closed must not run once it shows again.
    ++loadTicket_;
    GameMgr* mgr = GameMgr::instance;
    if (!mgr) {
        return;
    }
    mgr->generalVariables->isPauseGame = false;
    mgr->gameEvents->onResumeGame();
    mgr->generalVariables->isLockGameplay = false;
}

void PopupSaveLoad::Start()
{
    OnClickSlot(0);
    GameMgr* mgr = GameMgr::instance;
    for (size_t i = 0; i < slotUIs.size(); ++i) {
        if (!slotUIs[i].img_preview) {
            continue;
        }
        const int slot = static_cast<int>(i);
        if (SaveSlotActions::HasSave(slot)) {
            slotUIs[i].img_preview->sprite = SaveSlotActions::LoadSpriteSave(slot);
        } else {
            slotUIs[i].img_preview->sprite = mgr && mgr->spriteMgr ? mgr->spriteMgr->sprite_newSlot : nullptr;
        }
    }
}

void PopupSaveLoad::OnClickSlot(int _slot)
{
    indexSelected = _slot;
    for (const ModelUISlot& ui : slotUIs) {
        if (ui.go_selected) {
            ui.go_selected->SetActive(false);
        }
    }
    if (_slot >= 0 && _slot < static_cast<int>(slotUIs.size()) && slotUIs[static_cast<size_t>(_slot)].go_selected) {
        slotUIs[static_cast<size_t>(_slot)].go_selected->SetActive(true);
    }
}

void PopupSaveLoad::OnSaveSlot(int _slot)
{
    if (_slot < 0 || _slot >= static_cast<int>(slotUIs.size()) || !slotUIs[static_cast<size_t>(_slot)].img_preview) {
        return;
    }
    // The picture just written is the board as saved; the live texture may have moved on.
    auto sprite = SaveSlotActions::LoadSpriteSave(_slot);
    if (!sprite) {
        sprite = SaveSlotActions::GetCurrentSpriteMatrix();
    }
    slotUIs[static_cast<size_t>(_slot)].img_preview->sprite = sprite;
}

void PopupSaveLoad::OnClickLoad()
{
    if (loadPending_) {
        return;
    }
    const int slot = indexSelected;
    if (!SaveSlotActions::HasSave(slot)) {
        SaveSlotActions::ShowText(GridSaveSlots::kTextSlotEmpty);
        return;
    }
    SaveSlotActions::ShowText(GridSaveSlots::kTextLoading);
    loadPending_ = true;
    const int ticket = loadTicket_;
    Engine::ObjectRef<PopupSaveLoad> self(this);
    GameMgr::DelayAction(0.5f, [self, slot, ticket] {
        PopupSaveLoad* popup = self.Get();
        if (!popup) {
            return;
        }
        popup->loadPending_ = false;
        GameMgr* mgr = GameMgr::instance;
        if (popup->loadTicket_ != ticket || !popup->gameObject()->activeInHierarchy() || !mgr ||
            !mgr->generalVariables->isPauseGame) {
            return;
        }
        const SlotResult result = SaveSlotActions::Load(slot);
        if (!result.ok()) {
            SaveSlotActions::ShowText(result.Text());
            return;
        }
        GameAdsMgr::ShowInter({});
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
    auto result = std::make_shared<SlotResult>();
    mgr->DelayActionUseCoroutine(0.5f, [slot, snapshot, result] {
        *result = SaveSlotActions::Save(slot, std::move(*snapshot));
        GameAdsMgr::ShowInter({});
    });
    mgr->DelayActionUseCoroutine(1.0f, [result] { SaveSlotActions::ShowText(result->Text()); });
    Close();
}
