#pragma once
#include <memory>
#include <string_view>

#include "Engine/Render/Sprite.h"
#include "MainGame/Scripts/GameLogic/GridSaveSlots.h"

// What the save-slot popups do with the sandbox board's slots: the slot files at the shared
// path formats, the live board of GridMgr, the shell's save-to-slot event and the short texts.
class SaveSlotActions {
public:
    static GridSaveSlots& Slots();
    static bool HasSave(int slot);
    // The live board as it is now (an empty snapshot when there is no board).
    static SlotSnapshot Capture();
    // Writes the slot; on success raises GameEvents.onSaveToSlot.
    static SlotResult Save(int slot, SlotSnapshot snapshot);
    // A save the player asked for: the slot is written, the interstitial shown, and the outcome
    // ("Save done!", "Save failed!") shown half a second after the ad closes, so that it is
    // never drawn under the ad.
    static SlotResult SaveWithAd(int slot, SlotSnapshot snapshot);
    static constexpr float kResultDelay = 0.5f;
    static SlotResult Load(int slot);
    // A load the player asked for: on failure the reason is shown, on success the interstitial.
    // True when the board was loaded.
    static bool LoadWithAd(int slot);
    static std::shared_ptr<Engine::Sprite> LoadSpriteSave(int slot);
    // The live board's picture, or none when there is no board.
    static std::shared_ptr<Engine::Sprite> GetCurrentSpriteMatrix();
    static void ShowText(std::string_view text);
    // Makes the three slot popups known to the template reader.
    static void RegisterComponents();
};
