#include "MainGame/Scripts/UI/PopupLoad.h"

#include "Engine/Scene/Object.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/SceneMgr.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"
#include "MainGame/Scripts/UI/SaveSlotActions.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"

void PopupLoad::GetAllComponents()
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

void PopupLoad::SetUIEvents()
{
    RequireButton("bt_back")->onClick.Add([this] { Close(); });
    RequireButton("bt_load")->onClick.Add([this] { OnClickLoad(); });
}

void PopupLoad::AddDelegateEvent()
{
    if (GameMgr::instance && GameMgr::instance->gameEvents) {
        GameMgr::instance->gameEvents->onSaveToSlot.Add(this, &PopupLoad::OnSaveSlot);
    }
}

void PopupLoad::RemoveDelegateEvent()
{
    if (GameMgr::instance && GameMgr::instance->gameEvents) {
        GameMgr::instance->gameEvents->onSaveToSlot.Remove(this, &PopupLoad::OnSaveSlot);
    }
}

void PopupLoad::OnDisable() { ++loadTicket_; }

void PopupLoad::Start()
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

void PopupLoad::OnClickSlot(int _slot)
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

void PopupLoad::OnSaveSlot(int _slot)
{
    if (_slot < 0 || _slot >= static_cast<int>(slotUIs.size()) || !slotUIs[static_cast<size_t>(_slot)].img_preview) {
        return;
    }
    auto sprite = SaveSlotActions::LoadSpriteSave(_slot);
    if (!sprite) {
        sprite = SaveSlotActions::GetCurrentSpriteMatrix();
    }
    slotUIs[static_cast<size_t>(_slot)].img_preview->sprite = sprite;
}

void PopupLoad::OnClickLoad()
{
    GameMgr* mgr = GameMgr::instance;
    if (loadPending_ || !mgr) {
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
    Engine::ObjectRef<PopupLoad> self(this);
    mgr->DelayActionUseCoroutine(0.5f, [self, slot, ticket] {
        PopupLoad* popup = self.Get();
        if (!popup) {
            return;
        }
        popup->loadPending_ = false;
        GameMgr* mgr = GameMgr::instance;
        if (popup->loadTicket_ != ticket || !mgr) {
            return;
        }
        const SlotResult result = SaveSlotActions::Load(slot);
        if (!result.ok()) {
            SaveSlotActions::ShowText(result.Text());
            return;
        }
        GameAdsMgr::ShowInter({});
        mgr->sceneMgr->LoadGameplaySandbox();
        popup->Close();
    });
}
