/*
 * Keeps a list of save slots with a preview, a selection mark and a click handler for each. A
 * child's index is at once its slot number, its place in slotUIs and the value kept in
 * indexSelected. Previews are filled at start and replaced when the save event arrives. A derived
 * popup brackets its delayed load with BeginPendingLoad and EndPendingLoad, and hiding the popup
 * changes the ticket so that a waiting load is refused.
 */
#include "MainGame/Scripts/UI/SaveSlotListPopup.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/SpriteMgr.h"
#include "MainGame/Scripts/UI/SaveSlotActions.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"

void SaveSlotListPopup::GetAllComponents()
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
        // Added even when parts are missing, so the list index still equals the slot number.
        slotUIs.push_back(ui);
    }
}

void SaveSlotListPopup::AddDelegateEvent()
{
    if (GameMgr::instance && GameMgr::instance->gameEvents) {
        GameMgr::instance->gameEvents->onSaveToSlot.Add(this, &SaveSlotListPopup::OnSaveSlot);
    }
}

void SaveSlotListPopup::RemoveDelegateEvent()
{
    if (GameMgr::instance && GameMgr::instance->gameEvents) {
        // Must name the same object and method as the Add, or the handler would stay registered.
        GameMgr::instance->gameEvents->onSaveToSlot.Remove(this, &SaveSlotListPopup::OnSaveSlot);
    }
}

// A load asked for before the popup closed must not run once it shows again.
void SaveSlotListPopup::OnDisable() { ++loadTicket_; }

void SaveSlotListPopup::Start()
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

void SaveSlotListPopup::OnClickSlot(int _slot)
{
    indexSelected = _slot;
    for (const ModelUISlot& ui : slotUIs) {
        if (ui.go_selected) {
            ui.go_selected->SetActive(false);
        }
    }
    // An index outside the list leaves every mark off.
    if (_slot >= 0 && _slot < static_cast<int>(slotUIs.size()) && slotUIs[static_cast<size_t>(_slot)].go_selected) {
        slotUIs[static_cast<size_t>(_slot)].go_selected->SetActive(true);
    }
}

void SaveSlotListPopup::OnSaveSlot(int _slot)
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

bool SaveSlotListPopup::BeginPendingLoad(int& ticket)
{
    if (loadPending_) {
        return false;
    }
    if (!SaveSlotActions::HasSave(indexSelected)) {
        SaveSlotActions::ShowText(GridSaveSlots::kTextSlotEmpty);
        return false;
    }
    SaveSlotActions::ShowText(GridSaveSlots::kTextLoading);
    loadPending_ = true;
    // Each hide raises loadTicket_: with ticket 3 taken here and one hide after it, the counter is
    // 4 and EndPendingLoad(3) returns false.
    ticket = loadTicket_;
    return true;
}

bool SaveSlotListPopup::EndPendingLoad(int ticket)
{
    // Cleared even for an outdated ticket, so that a new load can be asked for. Until then
    // BeginPendingLoad refuses, even if the popup has been hidden and shown again.
    loadPending_ = false;
    return loadTicket_ == ticket;
}
