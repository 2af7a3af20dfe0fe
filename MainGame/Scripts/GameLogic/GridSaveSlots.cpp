#include "MainGame/Scripts/GameLogic/GridSaveSlots.h"

#include <exception>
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

GridSaveSlots::GridSaveSlots()
    : GridSaveSlots(Engine::DataPath::PersistentDataPath() + std::string(kPathSaveData),
          Engine::DataPath::PersistentDataPath() + std::string(kPathSaveImage))
{
}

GridSaveSlots::GridSaveSlots(std::string pathSaveData, std::string pathSaveImage)
    : pathSaveData_(std::move(pathSaveData)), pathSaveImage_(std::move(pathSaveImage))
{
}

std::string GridSaveSlots::FormatSlot(const std::string& format, int slot)
{
    std::string path = format;
    const std::string index = std::to_string(slot);
    for (size_t at = path.find("{0}"); at != std::string::npos; at = path.find("{0}", at + index.size())) {
        path.replace(at, 3, index);
    }
    return path;
}

std::string GridSaveSlots::SaveDataPath(int slot) const { return FormatSlot(pathSaveData_, slot); }

std::string GridSaveSlots::SaveImagePath(int slot) const { return FormatSlot(pathSaveImage_, slot); }

bool GridSaveSlots::HasSave(int slot) const { return FileIO::Exists(SaveDataPath(slot)); }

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

SlotResult GridSaveSlots::Save(int slot, SlotSnapshot snapshot)
{
    if (!snapshot.picture || snapshot.picture->width() == 0 || snapshot.picture->height() == 0) {
        return SaveFailed(slot, "the board is empty");
    }
    std::vector<uint8_t> png;
    try {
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
        const FileStatus restored = hadPicture ? FileIO::WriteBytes(imagePath, previousPicture) : FileIO::Delete(imagePath);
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
        Engine::JobSystem::Run([&] { loaded = job.Execute(); });
        if (!loaded) {
            return failed(dataPath + ": " + job.error);
        }
    } catch (const std::exception& e) {
        return failed(e.what());
    }
    return {SlotOutcome::Loaded, {}};
}

std::shared_ptr<Engine::Sprite> GridSaveSlots::LoadSpriteSave(int slot) const
{
    const std::string imagePath = SaveImagePath(slot);
    if (!FileIO::Exists(imagePath)) {
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    if (FileStatus read = FileIO::ReadBytes(imagePath, bytes); !read) {
        Engine::Debug::LogWarning("slot " + std::to_string(slot) + " shows no picture: " + read.error);
        return nullptr;
    }
    auto texture = std::make_shared<Engine::Texture2D>(kPreviewWidth, kPreviewHeight);
    if (!texture->LoadImage(bytes)) {
        Engine::Debug::LogWarning("slot " + std::to_string(slot) + " shows no picture: " + imagePath + " does not decode");
        return nullptr;
    }
    return Engine::Sprite::Create(std::move(texture), {0.5f, 0.5f}, kPixelsPerUnit);
}

std::shared_ptr<Engine::Sprite> GridSaveSlots::GetCurrentSpriteMatrix(const Engine::Texture2D& boardTexture)
{
    auto copy = std::make_shared<Engine::Texture2D>(boardTexture.width(), boardTexture.height(), boardTexture.filterMode());
    copy->CopyFrom(boardTexture);
    return Engine::Sprite::Create(std::move(copy), {0.5f, 0.5f}, kPixelsPerUnit);
}
