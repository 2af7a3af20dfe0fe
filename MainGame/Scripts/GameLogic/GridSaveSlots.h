#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Engine/Render/Sprite.h"
#include "Engine/Render/Texture2D.h"
#include "MainGame/Scripts/GameLogic/Grid/GridBoard.h"
#include "MainGame/Scripts/GameLogic/Grid/ModelMatrixTile.h"

// What a slot operation came to; Text() is what the popup shows for it.
enum class SlotOutcome {
    SaveDone,
    SaveFailed,
    Loaded,
    SlotEmpty,
    LoadFailed,
};

struct SlotResult {
    SlotOutcome outcome = SlotOutcome::SaveFailed;
    std::string detail; // the cause of a failure, for the log

    bool ok() const { return outcome == SlotOutcome::SaveDone || outcome == SlotOutcome::Loaded; }
    std::string_view Text() const;
};

// The board as it was when a save was asked for: its non-air cells and its picture.
struct SlotSnapshot {
    ModelMatrixTile model;
    std::unique_ptr<Engine::Texture2D> picture;
};

// The sandbox board's save slots: slot i is a data file (the board as JSON text) and a picture
// (PNG, one pixel per cell, bottom row at the bottom). The text conversions run on the shared
// job workers while the caller waits. Both files are written in full beside their targets, then
// renamed into place, the picture first and the data file last; when the data file cannot be put
// in place the previous picture is put back, so a failed save leaves the previous slot as it
// was. Main thread only.
//
// The slot popups' actions (SaveSlotActions) call into this: Save with the Capture taken when the
// player asked and, when it succeeded, the shell's save-to-slot event; LoadStatus(slot, board),
// after which the sprites of the object slots follow the slots' live flags again.
class GridSaveSlots {
public:
    static constexpr std::string_view kTextSaving = "Saving";
    static constexpr std::string_view kTextSaveDone = "Save done!";
    static constexpr std::string_view kTextLoading = "Loading";
    static constexpr std::string_view kTextSlotEmpty = "Slot is empty.";
    static constexpr std::string_view kTextSaveFailed = "Save failed!";
    static constexpr std::string_view kTextLoadFailed = "This slot could not be loaded.";

    static constexpr std::string_view kPathSaveData = "/DataSandBox/Slot{0}";
    static constexpr std::string_view kPathSaveImage = "/DataSandBox/ImageSlot{0}";
    // Pictures are decoded into a texture made at this size first; decoding resizes it.
    static constexpr int kPreviewWidth = 300;
    static constexpr int kPreviewHeight = 500;
    static constexpr float kPixelsPerUnit = 100.0f;

    // Slots under the persistent data folder.
    GridSaveSlots();
    // Slots at two path formats in which "{0}" stands for the slot index.
    GridSaveSlots(std::string pathSaveData, std::string pathSaveImage);

    std::string SaveDataPath(int slot) const;
    std::string SaveImagePath(int slot) const;
    // A slot exists once its data file does.
    bool HasSave(int slot) const;

    // Copies what a save writes, so that later changes of the board do not reach the slot.
    static SlotSnapshot Capture(const GridBoard& board);
    // Writes both files of a slot. SaveDone only once both are in place.
    SlotResult Save(int slot, SlotSnapshot snapshot);
    // Capture and Save at once.
    SlotResult SaveStatus(int slot, const GridBoard& board);

    // Replaces the board by the slot's saved board. A missing data file gives SlotEmpty; a text
    // that does not parse or holds impossible values gives LoadFailed; both leave the board and
    // its object slots as they were.
    SlotResult LoadStatus(int slot, GridBoard& board);

    // The slot's picture, or none when it has no picture file or the file does not decode.
    std::shared_ptr<Engine::Sprite> LoadSpriteSave(int slot) const;
    // A sprite of a copy of the live board texture; later changes of the board do not show.
    static std::shared_ptr<Engine::Sprite> GetCurrentSpriteMatrix(const Engine::Texture2D& boardTexture);

    // The text of the last save and of the last data file read.
    std::string resultJobSave;
    std::string resultJobLoad;

private:
    static std::string FormatSlot(const std::string& format, int slot);
    SlotResult SaveFailed(int slot, std::string detail) const;

    std::string pathSaveData_;
    std::string pathSaveImage_;
};
