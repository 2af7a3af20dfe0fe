/*
 * Joins the save-slot popups to the slot files, the live board and the ads. A save writes a
 * snapshot taken by Capture, tells listeners on success, then shows an ad followed by the outcome
 * text. A load fills the live board and rebuilds its slot sprites before an ad is shown. File
 * access goes through the one shared object of Slots, and without a board a capture is empty and a
 * load fails.
 */
#include "MainGame/Scripts/UI/SaveSlotActions.h"

#include <string>

#include "Engine/Resources/ComponentRegistry.h"
#include "MainGame/Scripts/GameLogic/Grid/DesignerPalettes.h"
#include "MainGame/Scripts/GameLogic/GridMgr.h"
#include "MainGame/Scripts/Manager/GameAdsMgr.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "MainGame/Scripts/Manager/PopupMgr.h"
#include "MainGame/Scripts/UI/PopupConfirmSave.h"
#include "MainGame/Scripts/UI/PopupLoad.h"
#include "MainGame/Scripts/UI/PopupSaveLoad.h"

// Without a manager a default object is made on first use; once the manager's paths differ from
// the remembered ones, a new object replaces it. A returned reference therefore must not be kept
// across later calls.
GridSaveSlots& SaveSlotActions::Slots()
{
    // The path formats follow the shared state, which a test may give another data folder.
    static std::unique_ptr<GridSaveSlots> slots;
    static std::string data;
    static std::string image;
    GameMgr* mgr = GameMgr::instance;
    if (mgr && mgr->generalVariables &&
        (!slots || data != mgr->generalVariables->Path_SaveData || image != mgr->generalVariables->Path_SaveImage)) {
        data = mgr->generalVariables->Path_SaveData;
        image = mgr->generalVariables->Path_SaveImage;
        slots = std::make_unique<GridSaveSlots>(data, image);
    }
    if (!slots) {
        slots = std::make_unique<GridSaveSlots>();
    }
    return *slots;
}

bool SaveSlotActions::HasSave(int slot) { return Slots().HasSave(slot); }

SlotSnapshot SaveSlotActions::Capture()
{
    if (!GridMgr::instance) {
        return {};
    }
    return GridSaveSlots::Capture(GridMgr::instance->Board());
}

SlotResult SaveSlotActions::Save(int slot, SlotSnapshot snapshot)
{
    SlotResult result = Slots().Save(slot, std::move(snapshot));
    GameMgr* mgr = GameMgr::instance;
    // A failed write raises no event, so listeners do not refresh a picture for it.
    if (result.ok() && mgr && mgr->gameEvents && mgr->gameEvents->onSaveToSlot.HasHandlers()) {
        mgr->gameEvents->onSaveToSlot(slot);
    }
    return result;
}

SlotResult SaveSlotActions::SaveWithAd(int slot, SlotSnapshot snapshot)
{
    // The slot is written before the ad, so the save does not depend on how the ad ends.
    SlotResult result = Save(slot, std::move(snapshot));
    // The library calls back when the ad closes, and at once when none shows.
    GameAdsMgr::ShowInter([text = std::string(result.Text())] {
        // The callback owns a copy of the text, since the ad can close after this function has
        // returned.
        GameMgr::DelayAction(kResultDelay, [text] { ShowText(text); });
    });
    return result;
}

SlotResult SaveSlotActions::Load(int slot)
{
    if (!GridMgr::instance) {
        return {SlotOutcome::LoadFailed, "there is no board"};
    }
    SlotResult result = Slots().LoadStatus(slot, GridMgr::instance->Board());
    if (result.outcome == SlotOutcome::Loaded) {
        GridMgr::instance->RebuildSlotSprites();
    }
    return result;
}

bool SaveSlotActions::LoadWithAd(int slot)
{
    const SlotResult result = Load(slot);
    if (!result.ok()) {
        ShowText(result.Text());
        return false;
    }
    // The board is already loaded, so nothing has to wait for the ad to close.
    GameAdsMgr::ShowInter({});
    return true;
}

std::shared_ptr<Engine::Sprite> SaveSlotActions::LoadSpriteSave(int slot)
{
    // A picture drawn anew from its board shows the air as the live board does.
    GridSaveSlots& slots = Slots();
    const ElementPalettes* palettes = GridMgr::instance ? &GridMgr::instance->Board().Palettes() : nullptr;
    if (palettes && palettes->IsBuilt() && !palettes->Get(ElementType::air).empty()) {
        slots.airColour = palettes->Get(ElementType::air).front();
    } else {
        // Built once, on the first call without a usable live palette; if the default palettes
        // fail to build, the colour is a default Color32.
        static const Color32 builtIn = [] {
            ElementPalettes defaults;
            std::string error;
            return defaults.Build(DefaultDesignerPalettes(), error) ? defaults.Get(ElementType::air).front() : Color32{};
        }();
        slots.airColour = builtIn;
    }
    return slots.LoadSpriteSave(slot);
}

std::shared_ptr<Engine::Sprite> SaveSlotActions::GetCurrentSpriteMatrix()
{
    if (!GridMgr::instance || !GridMgr::instance->mainTexture2D) {
        return nullptr;
    }
    return GridSaveSlots::GetCurrentSpriteMatrix(*GridMgr::instance->mainTexture2D);
}

void SaveSlotActions::ShowText(std::string_view text)
{
    // Empty text or a missing popup manager drops the message silently.
    GameMgr* mgr = GameMgr::instance;
    if (mgr && mgr->popupMgr && !text.empty()) {
        mgr->popupMgr->ShowPopupText(std::string(text), CanvasType::CanvasPopupGeneral);
    }
}

void SaveSlotActions::RegisterComponents()
{
    Engine::ComponentRegistry::Register<PopupSaveLoad>("PopupSaveLoad");
    Engine::ComponentRegistry::Register<PopupConfirmSave>("PopupConfirmSave");
    Engine::ComponentRegistry::Register<PopupLoad>("PopupLoad");
}
