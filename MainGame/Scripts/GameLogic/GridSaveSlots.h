#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
// The data file names its picture: its text opens with {"picture":{"bytes":N,"crc32":C}, ...}
// (a key the board reader skips, so every build reads these files). A stop between the two
// renames leaves a picture that does not match; the slot list then draws the picture anew from
// the board and puts it in place. Data files without the key (older saves) keep their picture.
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

    // The slot's picture, or none when it has no picture file or the file does not decode. A
    // picture that is not the one its data file names is drawn anew from the board (air in
    // `airColour`) and written back.
    std::shared_ptr<Engine::Sprite> LoadSpriteSave(int slot) const;
    Color32 airColour{};
    // A sprite of a copy of the live board texture; later changes of the board do not show.
    static std::shared_ptr<Engine::Sprite> GetCurrentSpriteMatrix(const Engine::Texture2D& boardTexture);

    // The text of the last save and of the last data file read.
    std::string resultJobSave;
    std::string resultJobLoad;

    // What a data file says of its picture.
    struct PictureRecord {
        uint64_t bytes = 0;
        uint32_t crc32 = 0;
        bool operator==(const PictureRecord&) const = default;
    };
    static PictureRecord RecordOf(std::span<const uint8_t> picture);
    // The key as written at the start of the data file's object, with its trailing comma.
    static std::string RecordKey(const PictureRecord& record);
    // The record at the start of a data file's text; false when it has none.
    static bool ReadRecord(std::string_view text, PictureRecord& out);

private:
    static std::string FormatSlot(const std::string& format, int slot);
    std::shared_ptr<Engine::Sprite> SpriteOf(int slot, const std::vector<uint8_t>& png) const;
    // Draws the slot's picture from its data file, writes it and the data file's record.
    bool RebuildPicture(int slot, std::vector<uint8_t>& png) const;
    SlotResult SaveFailed(int slot, std::string detail) const;

    std::string pathSaveData_;
    std::string pathSaveImage_;
};
