/*
 * Checks that GridSaveSlots keeps a board and its picture as a matching pair of files, and that a
 * save or load that fails changes nothing. A save writes a PNG and a data file that opens with a
 * record of that PNG's byte count and CRC-32; showing a slot compares the two and redraws the
 * picture from the board when they disagree. The tests build boards from seeds, write to a
 * temporary directory of their own and compare file texts, pixels and cells. Failures are brought
 * about by damaging files or through the failure hooks of FileIO, which are shared state and have
 * to be taken back after use.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Bench/SandboxBoards/SandboxBoards.h"
#include "Engine/Core/Debug.h"
#include "Engine/IO/FileIO.h"
#include "MainGame/Scripts/GameLogic/Grid/BoardSaveFormat.h"
#include "MainGame/Scripts/GameLogic/GridSaveSlots.h"

using Engine::FileIO;
using Engine::WriteStage;
using ET = ElementType;

namespace {

// Gives each test its own directory and a GridSaveSlots whose two path patterns lie inside it, so
// slots of one test can't be seen by another.
class GridSaveSlotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "grid-slots-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in the buffer it is given, so it
        // needs a modifiable string; the finished path is taken from that same string afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The constants are appended without a separator because they begin with a slash; slot 2
        // ends up at root_ + "/DataSandBox/Slot2".
        slots_ = std::make_unique<GridSaveSlots>(root_ + std::string(GridSaveSlots::kPathSaveData),
            root_ + std::string(GridSaveSlots::kPathSaveImage));
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // A small board with a few kinds, different for every seed.
    static std::unique_ptr<SandboxBoard> Board(uint32_t seed, int32_t width = 12, int32_t height = 7)
    {
        auto sandbox = std::make_unique<SandboxBoard>(seed);
        sandbox->board().InitMatrix(width, height);
        const ET kinds[] = {ET::sand, ET::water, ET::brick, ET::fire};
        for (int32_t i = 0; i < 20; ++i) {
            // With seed 1 on the default 12 by 7 board, step 0 puts water at (7, 1) and step 1
            // puts brick at (0, 4). Columns repeat after 12 steps and rows after 7, so the 20
            // steps reach 20 different cells. The unsigned arithmetic keeps the remainders from
            // going negative.
            const int32_t x = static_cast<int32_t>((seed * 7 + static_cast<uint32_t>(i) * 5) % static_cast<uint32_t>(width));
            const int32_t y = static_cast<int32_t>((seed + static_cast<uint32_t>(i) * 3) % static_cast<uint32_t>(height));
            sandbox->board().ChangeTileElement(x, y, kinds[(static_cast<uint32_t>(i) + seed) % 4]);
        }
        return sandbox;
    }

    // Empty when `loaded` holds what a load of `saved` gives: every non-air cell whole, air
    // elsewhere (a slot keeps no air cells, so their colours and timers are the loader's own).
    static std::string Difference(const GridBoard& loaded, const GridBoard& saved)
    {
        // The size check also keeps the index below valid for both tile lists.
        if (loaded.Tiles().size() != saved.Tiles().size()) {
            return "boards of different sizes";
        }
        for (size_t i = 0; i < saved.Tiles().size(); ++i) {
            const BaseElement& want = saved.Tiles()[i];
            const BaseElement& got = loaded.Tiles()[i];
            // Where the saved cell is air, the loaded one has to be air too but may differ in its
            // other fields; anywhere else the whole cell has to be equal.
            if (want.elementType == ET::air ? got.elementType != ET::air : got != want) {
                return "cell " + std::to_string(i) + " differs";
            }
        }
        return {};
    }

    std::string ReadAll(const std::string& path)
    {
        std::string text;
        // An ASSERT macro returns without a value and so can't be used in a function that returns
        // a string; a failed read is recorded here and the caller goes on with the text it gets.
        EXPECT_TRUE(FileIO::ReadText(path, text)) << path;
        return text;
    }

    std::string root_;
    std::unique_ptr<GridSaveSlots> slots_;
};

} // namespace

TEST_F(GridSaveSlotsTest, SavesBothFilesAndLoadsThemBack)
{
    auto saved = Board(1);
    EXPECT_FALSE(slots_->HasSave(2));
    const SlotResult result = slots_->SaveStatus(2, saved->board());
    ASSERT_EQ(result.outcome, SlotOutcome::SaveDone) << result.detail;
    EXPECT_EQ(result.Text(), "Save done!");
    EXPECT_EQ(slots_->SaveDataPath(2), root_ + "/DataSandBox/Slot2");
    EXPECT_EQ(slots_->SaveImagePath(2), root_ + "/DataSandBox/ImageSlot2");
    EXPECT_TRUE(slots_->HasSave(2));

    // The data file is the board's text, opened by the record of its picture.
    const std::string png = ReadAll(slots_->SaveImagePath(2));
    // The expected text is built here from the board, apart from SaveStatus, so the comparison
    // covers the whole file and not just what a load makes of it.
    ModelMatrixTile model;
    model.CollectFrom(saved->board().Tiles().data(), 12, 7);
    std::string expected;
    BoardSaveFormat::Write(model, expected);
    const std::vector<uint8_t> pngBytes(png.begin(), png.end());
    // Position 1 is right behind the opening brace, so the record becomes the first key and the
    // board's own keys follow it. It is computed from the picture's bytes, which is why the
    // picture is read first.
    expected.insert(1, GridSaveSlots::RecordKey(GridSaveSlots::RecordOf(pngBytes)));
    EXPECT_EQ(ReadAll(slots_->SaveDataPath(2)), expected);
    EXPECT_TRUE(expected.starts_with("{\"picture\":{\"bytes\":" + std::to_string(png.size()) + ",\"crc32\":"));
    // The board parser has to accept the additional key and still find the same tiles.
    ModelMatrixTile reread;
    std::string error;
    ASSERT_TRUE(BoardSaveFormat::Parse(expected, reread, error)) << error;
    EXPECT_EQ(reread.tiles, model.tiles);

    // The picture file holds the top row first.
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the pixel steps below
    // can count on four bytes.
    stbi_uc* raw = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(raw, nullptr);
    ASSERT_EQ(w, 12);
    ASSERT_EQ(h, 7);
    for (int32_t y = 0; y < 7; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            // Board row 0 is the bottom row and the file starts with the top one. Cell (0, 0) is
            // therefore in picture row 6, at byte (6 * 12 + 0) * 4 = 288.
            const stbi_uc* px = raw + ((6 - y) * 12 + x) * 4;
            const Color32 c = saved->board().Tile(x, y).color;
            ASSERT_EQ((std::array<int, 4>{px[0], px[1], px[2], px[3]}), (std::array<int, 4>{c.r, c.g, c.b, c.a})) << x << ", " << y;
        }
    }
    stbi_image_free(raw);

    const auto sprite = slots_->LoadSpriteSave(2);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->texture()->width(), 12);
    EXPECT_EQ(sprite->texture()->height(), 7);
    EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);
    // In the loaded texture row 0 is the bottom again, so the pixel at (0, 0) belongs to cell (0,
    // 0) without any flipping.
    const Color32 corner = saved->board().Tile(0, 0).color;
    EXPECT_EQ(sprite->texture()->GetPixel(0, 0), Engine::Color32(corner.r, corner.g, corner.b, corner.a));

    // The target board starts with other contents, so a match with the saved board has to come
    // from the file.
    auto loaded = Board(9);
    const SlotResult load = slots_->LoadStatus(2, loaded->board());
    ASSERT_EQ(load.outcome, SlotOutcome::Loaded) << load.detail;
    EXPECT_EQ(Difference(loaded->board(), saved->board()), "");
    // resultJobLoad holds the text of the data file as it was read, with the picture's record
    // still in it.
    EXPECT_EQ(slots_->resultJobLoad, expected);
}

TEST_F(GridSaveSlotsTest, SaveKeepsTheBoardAsItWasWhenAsked)
{
    auto sandbox = Board(2);
    const std::vector<BaseElement> asked = sandbox->board().Tiles();
    // Capture takes the contents out of the board's reach: the wood laid along the bottom row
    // afterwards must not appear in the data file or in the picture.
    SlotSnapshot snapshot = GridSaveSlots::Capture(sandbox->board());
    for (int32_t x = 0; x < 12; ++x) {
        sandbox->board().ChangeTileElement(x, 0, ET::wood);
    }
    ASSERT_TRUE(slots_->Save(0, std::move(snapshot)).ok());

    auto loaded = Board(3);
    ASSERT_TRUE(slots_->LoadStatus(0, loaded->board()).ok());
    // The same seed builds the same board again, down to the cell fields that Difference compares,
    // so this stands for the board as it was at the capture.
    auto askedBoard = Board(2);
    EXPECT_EQ(Difference(loaded->board(), askedBoard->board()), "");
    // This makes sure that the later changes did alter the board; otherwise the comparison above
    // would prove nothing.
    EXPECT_NE(Difference(loaded->board(), sandbox->board()), "");
    const auto sprite = slots_->LoadSpriteSave(0);
    ASSERT_NE(sprite, nullptr);
    const Color32 c = asked[0].color;
    EXPECT_EQ(sprite->texture()->GetPixel(0, 0), Engine::Color32(c.r, c.g, c.b, c.a));
}

TEST_F(GridSaveSlotsTest, EmptyAndUnreadableSlotsLeaveTheBoard)
{
    auto sandbox = Board(4);
    const std::vector<BaseElement> before = sandbox->board().Tiles();
    const SlotResult empty = slots_->LoadStatus(5, sandbox->board());
    EXPECT_EQ(empty.outcome, SlotOutcome::SlotEmpty);
    EXPECT_EQ(empty.Text(), "Slot is empty.");
    EXPECT_EQ(slots_->LoadSpriteSave(5), nullptr);

    ASSERT_TRUE(slots_->SaveStatus(1, Board(5)->board()).ok());
    std::string good = ReadAll(slots_->SaveDataPath(1));
    // The samples are a text cut in half, bytes that are no text, and well-formed text with an
    // element kind that doesn't exist. The second one needs its length of 10, because it contains
    // a zero byte at which a plain string literal would end.
    const std::string damaged[] = {
        good.substr(0, good.size() / 2),
        std::string("\x89PNG\r\n\x1a\n\x00\xff", 10),
        R"({"width":12,"height":7,"tiles":[{"x":0,"y":0,"elementType":500}]})",
    };
    for (const std::string& text : damaged) {
        ASSERT_TRUE(FileIO::WriteText(slots_->SaveDataPath(1), text));
        Engine::LogCapture log;
        const SlotResult result = slots_->LoadStatus(1, sandbox->board());
        EXPECT_EQ(result.outcome, SlotOutcome::LoadFailed) << text;
        EXPECT_EQ(result.Text(), GridSaveSlots::kTextLoadFailed);
        EXPECT_TRUE(log.Contains("cannot load slot 1")) << text;
        // A load must not touch the board until the whole text has been accepted. The test stops
        // at the first difference, since the later samples are compared with the same tiles.
        ASSERT_TRUE(sandbox->board().Tiles() == before) << text;
    }
}

TEST_F(GridSaveSlotsTest, APictureThatDoesNotDecodeIsNoPicture)
{
    auto sandbox = Board(6);
    ASSERT_TRUE(slots_->SaveStatus(3, sandbox->board()).ok());
    // A data file as older builds wrote it names no picture: what is there is shown or not.
    ModelMatrixTile model;
    model.CollectFrom(sandbox->board().Tiles().data(), 12, 7);
    std::string olderText;
    BoardSaveFormat::Write(model, olderText);
    // Without a record there is nothing to hold the picture against, so an unreadable or missing
    // picture gives null here and is not redrawn from the board.
    ASSERT_TRUE(FileIO::WriteText(slots_->SaveDataPath(3), olderText));
    ASSERT_TRUE(FileIO::WriteText(slots_->SaveImagePath(3), "not a picture"));
    EXPECT_EQ(slots_->LoadSpriteSave(3), nullptr);
    ASSERT_TRUE(FileIO::Delete(slots_->SaveImagePath(3)));
    EXPECT_EQ(slots_->LoadSpriteSave(3), nullptr);
    auto loaded = Board(7);
    EXPECT_TRUE(slots_->LoadStatus(3, loaded->board()).ok()) << "a slot without its picture still loads";
    EXPECT_EQ(Difference(loaded->board(), sandbox->board()), "");
}

TEST_F(GridSaveSlotsTest, AnInterruptedSaveLeavesThePreviousSlot)
{
    // Four stages and three choices of file give twelve interrupted saves, all against the same
    // old slot.
    const WriteStage stages[] = {WriteStage::CreateTemporary, WriteStage::WriteTemporary,
        WriteStage::SyncTemporary, WriteStage::Rename};
    // The picture's write, the data file's write, or every write.
    const std::string files[] = {"ImageSlot", "DataSandBox/Slot", ""};
    auto old = Board(10);
    // The new board has another size, so a slot left with one old and one new file would be
    // noticed.
    auto next = Board(11, 20, 9);
    ASSERT_TRUE(slots_->SaveStatus(0, old->board()).ok());
    const std::string oldData = ReadAll(slots_->SaveDataPath(0));
    const std::string oldPicture = ReadAll(slots_->SaveImagePath(0));

    for (WriteStage stage : stages) {
        for (const std::string& file : files) {
            const std::string name = std::string(Engine::WriteStageName(stage)) + " of '" + file + "'";
            {
                // The failure lasts until the end of this block, so the checks after it work with
                // normal file access again.
                FileIO::ScopedWriteFailure failure(stage, file);
                Engine::LogCapture log;
                const SlotResult used = slots_->SaveStatus(0, next->board());
                EXPECT_EQ(used.outcome, SlotOutcome::SaveFailed) << name;
                EXPECT_EQ(used.Text(), "Save failed!") << name;
                EXPECT_TRUE(log.Contains("cannot save slot 0")) << name;
                // Slot 4 has no earlier files, so here a failed save has to leave nothing behind,
                // whereas slot 0 has to keep its old pair.
                const SlotResult fresh = slots_->SaveStatus(4, next->board());
                EXPECT_FALSE(fresh.ok()) << name;
                // Without this check a filter that matches no write would let the test pass for
                // the wrong reason.
                EXPECT_GT(failure.failures(), 0) << name;
            }
            EXPECT_EQ(ReadAll(slots_->SaveDataPath(0)), oldData) << name;
            // The picture is renamed ahead of the data file. When the data file's rename is the
            // one that fails, the new picture is already in place, so the save has to put the old
            // one back, and in slot 4 remove it.
            EXPECT_EQ(ReadAll(slots_->SaveImagePath(0)), oldPicture) << name;
            EXPECT_FALSE(slots_->HasSave(4)) << name;
            EXPECT_FALSE(FileIO::Exists(slots_->SaveImagePath(4))) << name;
            std::vector<std::string> names;
            ASSERT_TRUE(FileIO::ListFiles(root_ + "/DataSandBox", names));
            EXPECT_EQ(names, (std::vector<std::string>{"ImageSlot0", "Slot0"})) << name;
            // The directory is walked directly as well, so a leftover temporary file is noticed
            // whatever ListFiles returns.
            for (const auto& entry : std::filesystem::directory_iterator(root_ + "/DataSandBox")) {
                EXPECT_FALSE(FileIO::IsTemporaryName(entry.path().filename().string())) << name << ": " << entry.path();
            }

            auto loaded = Board(12);
            ASSERT_TRUE(slots_->LoadStatus(0, loaded->board()).ok()) << name;
            ASSERT_EQ(Difference(loaded->board(), old->board()), "") << name;
        }
    }
    // And once nothing fails, the new save replaces both files.
    ASSERT_TRUE(slots_->SaveStatus(0, next->board()).ok());
    EXPECT_NE(ReadAll(slots_->SaveDataPath(0)), oldData);
    EXPECT_NE(ReadAll(slots_->SaveImagePath(0)), oldPicture);
    EXPECT_EQ(slots_->LoadSpriteSave(0)->texture()->width(), 20);
}

// A stop between the two renames (the new picture in place, the data file not yet) leaves a
// picture its board does not name; the slot list draws the board's own picture and keeps it. A
// picture gone missing is drawn the same way, and a slot whose files agree is left alone.
TEST_F(GridSaveSlotsTest, APictureThatIsNotItsBoardsIsDrawnAnewFromTheBoard)
{
    auto old = Board(20);
    auto next = Board(21, 20, 9);
    // A data file holds no air cells, so a redrawn picture can't bring back their colours and
    // fills them with this one. An unusual colour makes those pixels easy to tell apart.
    slots_->airColour = Color32{1, 2, 3, 255};
    ASSERT_TRUE(slots_->SaveStatus(0, old->board()).ok());
    ASSERT_TRUE(slots_->SaveStatus(1, next->board()).ok());
    const std::string oldData = ReadAll(slots_->SaveDataPath(0));
    // A readable picture, but of the 20 by 9 board: it decodes without trouble, and it is the
    // record in slot 0 that shows it doesn't belong there.
    const std::string nextPicture = ReadAll(slots_->SaveImagePath(1));
    // The second round starts from the pair that the first one repaired, so a repaired slot has to
    // be repairable again.
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "picture missing" : "the next save's picture");
        if (missing) {
            ASSERT_TRUE(FileIO::Delete(slots_->SaveImagePath(0)));
        } else {
            ASSERT_TRUE(FileIO::WriteText(slots_->SaveImagePath(0), nextPicture));
        }
        {
            Engine::LogCapture log;
            const auto sprite = slots_->LoadSpriteSave(0);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(log.Count("drawing it anew"), 1);
            ASSERT_EQ(sprite->texture()->width(), 12);
            ASSERT_EQ(sprite->texture()->height(), 7);
            for (int32_t y = 0; y < 7; ++y) {
                for (int32_t x = 0; x < 12; ++x) {
                    const BaseElement& cell = old->board().Tile(x, y);
                    // Cells stored in the data file keep their own colour; the others take
                    // airColour.
                    const Color32 c = cell.elementType == ET::air ? slots_->airColour : cell.color;
                    ASSERT_EQ(sprite->texture()->GetPixel(x, y), Engine::Color32(c.r, c.g, c.b, c.a)) << x << ", " << y;
                }
            }
        }
        // Kept: the files agree now, the board is untouched and a second showing draws nothing.
        const std::string picture = ReadAll(slots_->SaveImagePath(0));
        GridSaveSlots::PictureRecord record;
        ASSERT_TRUE(GridSaveSlots::ReadRecord(ReadAll(slots_->SaveDataPath(0)), record));
        // The new picture has other bytes than the first one, so the record in the data file must
        // have been rewritten along with it. Otherwise the slot would be drawn anew each time it
        // is shown.
        EXPECT_EQ(record, GridSaveSlots::RecordOf(std::vector<uint8_t>(picture.begin(), picture.end())));
        Engine::LogCapture again;
        ASSERT_NE(slots_->LoadSpriteSave(0), nullptr);
        EXPECT_EQ(again.Count("drawing it anew"), 0);
        auto loaded = Board(22);
        ASSERT_TRUE(slots_->LoadStatus(0, loaded->board()).ok());
        EXPECT_EQ(Difference(loaded->board(), old->board()), "");
    }
    // The first "}," closes the record, so everything after those two characters is the board's
    // text, which the repairs must leave as it was.
    auto boardPart = [](const std::string& text) { return text.substr(text.find("},") + 2); };
    EXPECT_EQ(boardPart(ReadAll(slots_->SaveDataPath(0))), boardPart(oldData)) << "only the record changed";

    GridSaveSlots::PictureRecord record;
    // The rejected texts have no record, a negative byte count, a checksum of 4294967296, which is
    // one more than 32 bits can hold, a record without its checksum, and nothing at all.
    for (const char* text : {"{\"width\":1}", "{\"picture\":{\"bytes\":-1,\"crc32\":2},", "{\"picture\":{\"bytes\":1,\"crc32\":4294967296},",
             "{\"picture\":{\"bytes\":1}", ""}) {
        EXPECT_FALSE(GridSaveSlots::ReadRecord(text, record)) << text;
    }
}

// Both files are whole on the disk before either replaces its target, and the data file goes in
// place last: a crash at any moment leaves the old slot or the new one.
TEST_F(GridSaveSlotsTest, BothFilesAreWrittenBeforeEitherIsReplacedAndTheDataFileLast)
{
    std::vector<std::string> steps;
    FileIO::FailureHook previous = FileIO::SetFailureHook([&](WriteStage stage, std::string_view path) {
        if (stage == WriteStage::SyncTemporary || stage == WriteStage::Rename) {
            const bool picture = path.find("ImageSlot") != std::string_view::npos;
            steps.push_back(std::string(Engine::WriteStageName(stage)) + (picture ? " picture" : " data"));
        }
        // Returning false lets the write go ahead, so the hook merely notes the order of the
        // steps.
        return false;
    });
    auto board = Board(13);
    const SlotResult saved = slots_->SaveStatus(1, board->board());
    // The hook refers to the local list of steps, so the previous one is put back before a check
    // can end the test.
    FileIO::SetFailureHook(previous);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(steps, (std::vector<std::string>{"sync temporary picture", "sync temporary data", "rename picture", "rename data"}));
}

TEST_F(GridSaveSlotsTest, CurrentSpriteIsACopyOfTheTexture)
{
    Engine::Texture2D live(3, 2);
    live.Fill({10, 20, 30, 255});
    const auto sprite = GridSaveSlots::GetCurrentSpriteMatrix(live);
    // The pixel is changed after the sprite was made; the sprite still shows the old colour, so
    // later drawing on the live texture doesn't reach it.
    live.SetPixel(1, 1, {255, 0, 0, 255});
    EXPECT_EQ(sprite->texture()->GetPixel(1, 1), Engine::Color32(10, 20, 30, 255));
    EXPECT_EQ(sprite->rect(), Engine::Rect(0, 0, 3, 2));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100.0f);
}
