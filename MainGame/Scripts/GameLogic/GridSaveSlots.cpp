/*
 * Writes a board to a slot's two files, reads it back, and supplies the slot's picture as a
 * sprite. A save goes through Capture, which copies cells and pixels, then Save, which makes the
 * text and the PNG, stages both files and commits the picture before the data. A load hands the
 * data file's text to a job that fills the board. For display, LoadSpriteSave compares the picture
 * file with the size and CRC-32 recorded at the head of the data file, and has RebuildPicture
 * redraw it from the saved cells when they disagree. Save and load keep their texts in two shared
 * members, so a second call overwrites the first one's text.
 */
#include "MainGame/Scripts/GameLogic/GridSaveSlots.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <fstream>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/IO/DataPath.h"
#include "Engine/IO/FileIO.h"
#include "Engine/Jobs/JobSystem.h"
#include "MainGame/Scripts/GameLogic/Grid/BoardSaveFormat.h"
#include "MainGame/Scripts/GameLogic/Grid/LoadJob.h"
#include "MainGame/Scripts/GameLogic/Grid/SaveJob.h"

using Engine::FileIO;
using Engine::FileStatus;

// A successful load has no message, so its text is empty; the return after the switch covers a
// value outside the enumerators.
std::string_view SlotResult::Text() const
{
    switch (outcome) {
    case SlotOutcome::SaveDone: return GridSaveSlots::kTextSaveDone;
    case SlotOutcome::SaveFailed: return GridSaveSlots::kTextSaveFailed;
    case SlotOutcome::Loaded: return {};
    case SlotOutcome::SlotEmpty: return GridSaveSlots::kTextSlotEmpty;
    case SlotOutcome::LoadFailed: return GridSaveSlots::kTextLoadFailed;
    }
    return {};
}

// The path formats begin with a slash, so they are joined to the data folder without a separator.
GridSaveSlots::GridSaveSlots()
    : GridSaveSlots(Engine::DataPath::PersistentDataPath() + std::string(kPathSaveData),
          Engine::DataPath::PersistentDataPath() + std::string(kPathSaveImage))
{
}

GridSaveSlots::GridSaveSlots(std::string pathSaveData, std::string pathSaveImage)
    : pathSaveData_(std::move(pathSaveData)), pathSaveImage_(std::move(pathSaveImage))
{
}

// Replaces each "{0}" with the slot index: "/DataSandBox/Slot{0}" with slot 3 gives
// "/DataSandBox/Slot3". A format without the placeholder would send all slots to the same file.
std::string GridSaveSlots::FormatSlot(const std::string& format, int slot)
{
    std::string path = format;
    const std::string index = std::to_string(slot);
    // The search resumes behind the inserted digits, so replaced text is not scanned again.
    for (size_t at = path.find("{0}"); at != std::string::npos; at = path.find("{0}", at + index.size())) {
        path.replace(at, 3, index);
    }
    return path;
}

std::string GridSaveSlots::SaveDataPath(int slot) const { return FormatSlot(pathSaveData_, slot); }

std::string GridSaveSlots::SaveImagePath(int slot) const { return FormatSlot(pathSaveImage_, slot); }

bool GridSaveSlots::HasSave(int slot) const { return FileIO::Exists(SaveDataPath(slot)); }

// Only the job's Collect step runs here, so the string it is given for text stays a throwaway;
// Save makes the text later from the copied model.
SlotSnapshot GridSaveSlots::Capture(const GridBoard& board)
{
    SlotSnapshot snapshot;
    snapshot.picture = std::make_unique<Engine::Texture2D>(board.Width(), board.Height());
    std::span<Engine::Color32> pixels = snapshot.picture->GetRawTextureData();
    std::string unused;
    SaveJob job = SaveJob::For(board, 0, snapshot.model, unused);
    Engine::JobSystem::Run([&] {
        job.Collect();
        // The picture shows the cells as saved: the texture may lag a frame behind them.
        const std::vector<BaseElement>& tiles = board.Tiles();
        // One index serves both arrays because cells and pixels share the order x + y * width. The
        // board must hold at least width * height cells.
        for (size_t i = 0; i < pixels.size(); ++i) {
            const Color32 c = tiles[i].color;
            pixels[i] = Engine::Color32(c.r, c.g, c.b, c.a);
        }
    });
    return snapshot;
}

SlotResult GridSaveSlots::SaveFailed(int slot, std::string detail) const
{
    Engine::Debug::LogError("cannot save slot " + std::to_string(slot) + ": " + detail);
    return {SlotOutcome::SaveFailed, std::move(detail)};
}

// Takes the snapshot by value and uses it up: its cells are released halfway. No file of the slot
// is replaced until both conversions and both stagings have succeeded, so an earlier return leaves
// the slot as it was.
SlotResult GridSaveSlots::Save(int slot, SlotSnapshot snapshot)
{
    if (!snapshot.picture || snapshot.picture->width() == 0 || snapshot.picture->height() == 0) {
        return SaveFailed(slot, "the board is empty");
    }
    std::vector<uint8_t> png;
    try {
        // Four parts for each worker and for the calling thread: 3 workers give 16 parts. The
        // added one keeps the count above zero when there are no workers.
        const int parts = 4 * (Engine::JobSystem::WorkerCount() + 1);
        BoardSaveFormat::Write(snapshot.model, resultJobSave, parts, [](int count, const std::function<void(int)>& body) {
            Engine::JobSystem::ParallelFor(count, 1, body);
        });
        // The cells are in the text now; let them go before the encoder takes its buffers.
        snapshot.model.tiles = std::vector<BaseElement>();
        Engine::JobSystem::Run([&] { png = snapshot.picture->EncodeToPNG(); });
    } catch (const std::exception& e) {
        return SaveFailed(slot, e.what());
    }
    if (png.empty()) {
        return SaveFailed(slot, "the picture could not be encoded");
    }
    // The insertion below goes in at index 1, which is only right when the text begins with the
    // object's brace.
    if (resultJobSave.empty() || resultJobSave.front() != '{') {
        return SaveFailed(slot, "the board text is not an object");
    }
    // The record has to be the first key, since ReadRecord looks for it at the very start. It ends
    // in a comma, so another member must follow it in the text.
    resultJobSave.insert(1, RecordKey(RecordOf(png)));

    const std::string dataPath = SaveDataPath(slot);
    const std::string imagePath = SaveImagePath(slot);
    // Both files are written in full beside their targets before either replaces anything; then
    // the picture goes in place and the data file last. Keep the previous picture to put back
    // should the data file not follow, so that a failed save leaves the previous slot whole.
    FileIO::Staged stagedPicture;
    FileIO::Staged stagedData;
    if (FileStatus staged = FileIO::StageBytes(imagePath, png, stagedPicture); !staged) {
        return SaveFailed(slot, staged.error);
    }
    if (FileStatus staged = FileIO::StageText(dataPath, resultJobSave, stagedData); !staged) {
        return SaveFailed(slot, staged.error);
    }
    // The old picture is read before the first commit, because that commit replaces it. If it
    // cannot be read the save stops here, as there would be nothing to put back later.
    const bool hadPicture = FileIO::Exists(imagePath);
    std::vector<uint8_t> previousPicture;
    if (hadPicture) {
        if (FileStatus read = FileIO::ReadBytes(imagePath, previousPicture); !read) {
            return SaveFailed(slot, "cannot keep the previous picture: " + read.error);
        }
    }
    if (FileStatus placed = stagedPicture.Commit(); !placed) {
        return SaveFailed(slot, placed.error);
    }
    if (FileStatus placed = stagedData.Commit(); !placed) {
        // A slot that had no picture gets the new one deleted, so that it returns to having none.
        const FileStatus restored = hadPicture ? FileIO::WriteBytes(imagePath, previousPicture) : FileIO::Delete(imagePath);
        // A failed restore is only logged; the result still carries the data file's error as the
        // cause.
        if (!restored) {
            Engine::Debug::LogError("cannot put back the picture of slot " + std::to_string(slot) + ": " + restored.error);
        }
        return SaveFailed(slot, placed.error);
    }
    return {SlotOutcome::SaveDone, {}};
}

SlotResult GridSaveSlots::SaveStatus(int slot, const GridBoard& board)
{
    SlotSnapshot snapshot;
    // An exception during the capture, such as a failed allocation, becomes a failed save like
    // those caught inside Save.
    try {
        snapshot = Capture(board);
    } catch (const std::exception& e) {
        return SaveFailed(slot, e.what());
    }
    return Save(slot, std::move(snapshot));
}

SlotResult GridSaveSlots::LoadStatus(int slot, GridBoard& board)
{
    const std::string dataPath = SaveDataPath(slot);
    // Tested before reading so that an unused slot reports SlotEmpty and logs no error.
    if (!FileIO::Exists(dataPath)) {
        return {SlotOutcome::SlotEmpty, {}};
    }
    auto failed = [slot](std::string detail) {
        Engine::Debug::LogError("cannot load slot " + std::to_string(slot) + ": " + detail);
        return SlotResult{SlotOutcome::LoadFailed, std::move(detail)};
    };
    if (FileStatus read = FileIO::ReadText(dataPath, resultJobLoad); !read) {
        return failed(read.error);
    }
    try {
        ModelMatrixTile model;
        LoadJob job = LoadJob::For(board, resultJobLoad, model);
        bool loaded = false;
        // The flag is captured by reference and read right after, which relies on Run returning
        // only when the job has finished.
        Engine::JobSystem::Run([&] { loaded = job.Execute(); });
        if (!loaded) {
            return failed(dataPath + ": " + job.error);
        }
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return {SlotOutcome::Loaded, {}};
}

namespace {

// Table-driven CRC-32 in its reflected form, starting from all ones and inverted at the end; empty
// input gives 0. The result is stored in data files, so a change to the calculation would make
// existing records disagree with their pictures and cause them to be redrawn.
uint32_t Crc32(std::span<const uint8_t> bytes)
{
    // Built on the first call and kept; each entry is the effect of pushing one byte value through
    // eight single-bit steps.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t b : bytes) {
        crc = table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Includes the object's opening brace, so it matches only at the first byte of a text. It must
// stay in step with RecordKey, which writes the same characters without the brace; a space
// anywhere would break the match.
constexpr std::string_view kRecordOpen = "{\"picture\":{\"bytes\":";
constexpr std::string_view kRecordCrc = ",\"crc32\":";
// Enough of a data file's start to hold its record.
constexpr size_t kRecordHeadBytes = 96;

// Reads an unsigned decimal at the front of the view and drops it from there. A sign, a leading
// space or a value beyond 64 bits gives false and leaves the view where it was.
bool ReadNumber(std::string_view& text, uint64_t& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end == text.data()) {
        return false;
    }
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

// The first bytes of a file; empty when it cannot be read.
std::string ReadHead(const std::string& path, size_t bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    // A file shorter than the request puts the stream in a failed state, so the count actually
    // read is used: a 40-byte file gives 40 characters. A file that did not open gives 0.
    head.resize(in ? bytes : static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

} // namespace

GridSaveSlots::PictureRecord GridSaveSlots::RecordOf(std::span<const uint8_t> picture)
{
    return {picture.size(), Crc32(picture)};
}

// For 1200 bytes and a checksum of 7 this is "picture":{"bytes":1200,"crc32":7}, with the comma
// included.
std::string GridSaveSlots::RecordKey(const PictureRecord& record)
{
    return "\"picture\":{\"bytes\":" + std::to_string(record.bytes) + std::string(kRecordCrc) +
        std::to_string(record.crc32) + "},";
}

// The output is written only after the whole record has matched, so on false it keeps its earlier
// value.
bool GridSaveSlots::ReadRecord(std::string_view text, PictureRecord& out)
{
    if (!text.starts_with(kRecordOpen)) {
        return false;
    }
    text.remove_prefix(kRecordOpen.size());
    uint64_t bytes = 0;
    uint64_t crc = 0;
    if (!ReadNumber(text, bytes) || !text.starts_with(kRecordCrc)) {
        return false;
    }
    text.remove_prefix(kRecordCrc.size());
    // The number was read as 64 bits; the range test ensures that the cast below loses nothing.
    if (!ReadNumber(text, crc) || crc > 0xFFFFFFFFu || !text.starts_with("}")) {
        return false;
    }
    out = {bytes, static_cast<uint32_t>(crc)};
    return true;
}

std::shared_ptr<Engine::Sprite> GridSaveSlots::SpriteOf(int slot, const std::vector<uint8_t>& png) const
{
    auto texture = std::make_shared<Engine::Texture2D>(kPreviewWidth, kPreviewHeight);
    if (!texture->LoadImage(png)) {
        Engine::Debug::LogWarning("slot " + std::to_string(slot) + " shows no picture: " + SaveImagePath(slot) + " does not decode");
        return nullptr;
    }
    return Engine::Sprite::Create(std::move(texture), {0.5f, 0.5f}, kPixelsPerUnit);
}

// True means that png holds a drawn picture, even if it could not be written to disk; the caller
// can still show it. False means nothing could be drawn.
bool GridSaveSlots::RebuildPicture(int slot, std::vector<uint8_t>& png) const
{
    const std::string dataPath = SaveDataPath(slot);
    auto failed = [slot](const std::string& why) {
        Engine::Debug::LogWarning("slot " + std::to_string(slot) + " shows no picture: " + why);
        return false;
    };
    std::string text;
    if (FileStatus read = FileIO::ReadText(dataPath, text); !read) {
        return failed(read.error);
    }
    ModelMatrixTile model;
    std::string error;
    if (!BoardSaveFormat::Parse(text, model, error)) {
        return failed(dataPath + ": " + error);
    }
    // The product is taken in 64 bits so that it cannot overflow. The limit is 67,108,864 cells:
    // 8192 by 8192 just passes, one more row does not.
    if (model.width <= 0 || model.height <= 0 || int64_t{model.width} * model.height > (int64_t{1} << 26)) {
        return failed(dataPath + ": no board size to draw");
    }
    Engine::Texture2D picture(model.width, model.height);
    std::span<Engine::Color32> pixels = picture.GetRawTextureData();
    // The saved model lists only non-air cells, so every pixel starts as air and the loop paints
    // over it.
    std::fill(pixels.begin(), pixels.end(), Engine::Color32(airColour.r, airColour.g, airColour.b, airColour.a));
    for (const BaseElement& tile : model.tiles) {
        // Coordinates come from the file, so a cell outside the board is skipped rather than
        // written past the pixels. At width 100, cell (3, 2) goes to pixel 203.
        if (tile.x >= 0 && tile.x < model.width && tile.y >= 0 && tile.y < model.height) {
            const Color32 c = tile.color;
            pixels[static_cast<size_t>(tile.x) + static_cast<size_t>(tile.y) * static_cast<size_t>(model.width)] =
                Engine::Color32(c.r, c.g, c.b, c.a);
        }
    }
    png = picture.EncodeToPNG();
    if (png.empty()) {
        return failed("the picture could not be encoded");
    }
    // The picture first, then the record that names it: a stop between the two leaves them
    // disagreeing again, and the next showing repeats this.
    PictureRecord old;
    // Only the presence of a record matters here; its old values are discarded.
    const bool hadRecord = ReadRecord(text, old);
    if (FileStatus written = FileIO::WriteBytes(SaveImagePath(slot), png); !written) {
        Engine::Debug::LogWarning("slot " + std::to_string(slot) + ": the redrawn picture is not kept: " + written.error);
        // Returns before the record is touched, so the data file does not name a picture that was
        // never stored.
        return true;
    }
    if (hadRecord) {
        // The first closing brace ends the record, as none comes before it. With 12 bytes and
        // checksum 7 it stands at index 32, so end is 34 and the 33 characters from index 1, comma
        // included, are replaced.
        const size_t end = text.find('}') + 2; // the record's "}," after "{"
        text.replace(1, end - 1, RecordKey(RecordOf(png)));
        if (FileStatus written = FileIO::WriteText(dataPath, text); !written) {
            Engine::Debug::LogWarning("slot " + std::to_string(slot) + ": the new picture is not recorded: " + written.error);
        }
    }
    return true;
}

// A slot without a record shows its picture file as it is. With a record, a missing or differing
// picture is redrawn. A picture file that exists but cannot be read gives null without a redraw.
std::shared_ptr<Engine::Sprite> GridSaveSlots::LoadSpriteSave(int slot) const
{
    const std::string imagePath = SaveImagePath(slot);
    std::vector<uint8_t> bytes;
    const bool hasPicture = FileIO::Exists(imagePath);
    if (hasPicture) {
        if (FileStatus read = FileIO::ReadBytes(imagePath, bytes); !read) {
            Engine::Debug::LogWarning("slot " + std::to_string(slot) + " shows no picture: " + read.error);
            return nullptr;
        }
    }
    PictureRecord record;
    // The longest possible record takes 20 + 20 + 9 + 10 + 1 = 60 characters, so the head is
    // enough and the whole board text need not be read for each slot.
    if (HasSave(slot) && ReadRecord(ReadHead(SaveDataPath(slot), kRecordHeadBytes), record) &&
        (!hasPicture || RecordOf(bytes) != record)) {
        Engine::Debug::LogWarning("slot " + std::to_string(slot) + ": its picture is not the one its board was saved with; drawing it anew");
        if (!RebuildPicture(slot, bytes)) {
            return nullptr;
        }
        return SpriteOf(slot, bytes);
    }
    if (!hasPicture) {
        return nullptr;
    }
    return SpriteOf(slot, bytes);
}

// The copy takes over the size and filter mode of the board texture, so the sprite is sampled as
// the board is.
std::shared_ptr<Engine::Sprite> GridSaveSlots::GetCurrentSpriteMatrix(const Engine::Texture2D& boardTexture)
{
    auto copy = std::make_shared<Engine::Texture2D>(boardTexture.width(), boardTexture.height(), boardTexture.filterMode());
    copy->CopyFrom(boardTexture);
    return Engine::Sprite::Create(std::move(copy), {0.5f, 0.5f}, kPixelsPerUnit);
}
