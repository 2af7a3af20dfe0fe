/*
 * Exercises file reading and writing on real temporary folders: round trips, failures forced at
 * each stage of a write, staged commits, listing and the sweep of old temporaries. A write goes to
 * a temporary first and is then renamed over its target, so the tests look for two things after a
 * failure: the old contents and an absence of leftovers. Errors come back as a status with a
 * message.
 */
#include "Engine/IO/FileIO.h"

#include "Tests/Engine/IO/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace Engine {
namespace {

using Testing::TempFolder;

// Names every entry of one folder, hidden ones too, which ListFiles would leave out, so a leftover
// temporary shows. Sorted because directory_iterator promises no order.
std::vector<std::string> AllEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileIO, WritesCreateFoldersAndRoundTripTextAndBytes) {
    TempFolder dir;
    const std::string textPath = dir / "a/b/c/note.txt";
    ASSERT_TRUE(FileIO::WriteText(textPath, "first"));
    // The second write meets an existing file and must replace it whole.
    ASSERT_TRUE(FileIO::WriteText(textPath, "second, longer than the first"));
    std::string text;
    ASSERT_TRUE(FileIO::ReadText(textPath, text));
    EXPECT_EQ(text, "second, longer than the first");

    // Zero bytes in the middle and at the end would be lost if the data were handled as a C
    // string.
    const std::vector<std::uint8_t> bytes{0x89, 'P', 'N', 'G', 0, 0, 0xff, 0};
    const std::string bytesPath = dir / "img/slot0.png";
    ASSERT_TRUE(FileIO::WriteBytes(bytesPath, bytes));
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(FileIO::ReadBytes(bytesPath, back));
    EXPECT_EQ(back, bytes);

    std::vector<std::uint8_t> large(200'003);
    // The i / 7 term keeps the pattern from repeating every 256 bytes: byte 0 is 0 and byte 256 is
    // 36, so a lost or misplaced block shows.
    for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
    ASSERT_TRUE(FileIO::WriteBytes(dir / "large.bin", large));
    ASSERT_TRUE(FileIO::ReadBytes(dir / "large.bin", back));
    EXPECT_TRUE(back == large);

    ASSERT_TRUE(FileIO::WriteText(dir / "empty", ""));
    // The string still holds the earlier text, so reading an empty file has to clear it.
    ASSERT_TRUE(FileIO::ReadText(dir / "empty", text));
    EXPECT_EQ(text, "");
}

TEST(FileIO, InterruptedWriteKeepsTheOldContentsAndLeavesNoTemporary) {
    for (WriteStage stage : {WriteStage::CreateTemporary, WriteStage::WriteTemporary, WriteStage::SyncTemporary,
                             WriteStage::Rename}) {
        SCOPED_TRACE(WriteStageName(stage));
        TempFolder dir;
        const std::string path = dir / "Slot0";
        ASSERT_TRUE(FileIO::WriteText(path, "old board"));
        {
            // Lives in its own block, so that the read and the second write below run without the
            // forced failure.
            FileIO::ScopedWriteFailure failure(stage);
            FileStatus status = FileIO::WriteText(path, "new board that never lands");
            EXPECT_FALSE(status.ok);
            EXPECT_NE(status.error.find(path), std::string::npos) << status.error;
            // One failure means the write gave up at once and did not try again.
            EXPECT_EQ(failure.failures(), 1);
        }
        std::string text;
        ASSERT_TRUE(FileIO::ReadText(path, text));
        EXPECT_EQ(text, "old board");
        // Whichever stage failed, the temporary must be gone.
        EXPECT_EQ(AllEntries(dir.path()), std::vector<std::string>{"Slot0"});
        // The hook is gone with its scope.
        ASSERT_TRUE(FileIO::WriteText(path, "new board"));
        ASSERT_TRUE(FileIO::ReadText(path, text));
        EXPECT_EQ(text, "new board");
    }
}

TEST(FileIO, StagedFilesReplaceTheirTargetsOnlyWhenCommitted) {
    TempFolder dir;
    const std::string a = dir / "a.txt";
    const std::string b = dir / "b.txt";
    ASSERT_TRUE(FileIO::WriteText(a, "old a"));
    {
        // Each staged file owns a temporary until it is committed; the end of this block drops the
        // one for b and must remove it from disk.
        FileIO::Staged stagedA;
        FileIO::Staged stagedB;
        ASSERT_TRUE(FileIO::StageText(a, "new a", stagedA));
        ASSERT_TRUE(FileIO::StageText(b, "new b", stagedB));
        std::string text;
        ASSERT_TRUE(FileIO::ReadText(a, text));
        EXPECT_EQ(text, "old a") << "staging leaves the target alone";
        EXPECT_FALSE(FileIO::Exists(b));
        ASSERT_TRUE(stagedA.Commit());
        ASSERT_TRUE(FileIO::ReadText(a, text));
        EXPECT_EQ(text, "new a");
        EXPECT_FALSE(stagedA.Commit()) << "a staged file goes in place once";
        // stagedB is dropped uncommitted.
    }
    EXPECT_FALSE(FileIO::Exists(b));
    EXPECT_EQ(AllEntries(dir.path()), (std::vector<std::string>{"a.txt"})) << "no temporary is left behind";
}

TEST(FileIO, FailureCanTargetOnePath) {
    TempFolder dir;
    // The second argument picks paths that contain it, so "Slot1" goes through and "ImageSlot1"
    // fails.
    FileIO::ScopedWriteFailure failure(WriteStage::Rename, "ImageSlot");
    EXPECT_TRUE(FileIO::WriteText(dir / "Slot1", "data"));
    EXPECT_FALSE(FileIO::WriteText(dir / "ImageSlot1", "png"));
    EXPECT_TRUE(FileIO::Exists(dir / "Slot1"));
    EXPECT_FALSE(FileIO::Exists(dir / "ImageSlot1"));
}

TEST(FileIO, ErrorsAreReturnedNotThrown) {
    TempFolder dir;
    // Filled beforehand to show that a failed read empties the output and does not leave old text
    // behind.
    std::string text = "stale";
    FileStatus missing = FileIO::ReadText(dir / "missing.json", text);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("missing.json"), std::string::npos);
    EXPECT_EQ(text, "");

    EXPECT_FALSE(FileIO::ReadText(dir.path(), text).ok);           // a folder is not a file
    EXPECT_FALSE(FileIO::WriteText(dir.path(), "x").ok);           // nor can one be written over
    ASSERT_TRUE(FileIO::WriteText(dir / "plain", "x"));
    EXPECT_FALSE(FileIO::WriteText(dir / "plain/child", "x").ok);  // a file is not a folder
    EXPECT_FALSE(FileIO::WriteText("", "x").ok);

    // Deleting what is not there counts as success, since the file is gone either way.
    EXPECT_TRUE(FileIO::Delete(dir / "never-there"));
    EXPECT_TRUE(FileIO::Delete(dir / "plain"));
    EXPECT_FALSE(FileIO::Exists(dir / "plain"));
    // Delete refuses a folder, even though it removes files.
    EXPECT_FALSE(FileIO::Delete(dir.path()).ok);
    EXPECT_TRUE(FileIO::IsDirectory(dir.path()));
}

TEST(FileIO, ListFilesIsSortedAndSkipsFoldersAndTemporaries) {
    TempFolder dir;
    // Written out of order, so a sorted result cannot come from the order of creation.
    for (const char* name : {"Slot2", "ImageSlot0", "Slot0"}) ASSERT_TRUE(FileIO::WriteText(dir / name, name));
    ASSERT_TRUE(FileIO::CreateDirectories(dir / "sub"));
    ASSERT_TRUE(FileIO::WriteText(dir / ".Slot3.tmp-1-2", "left by a crash")); // bypassing the rename on purpose
    std::vector<std::string> names;
    ASSERT_TRUE(FileIO::ListFiles(dir.path(), names));
    EXPECT_EQ(names, (std::vector<std::string>{"ImageSlot0", "Slot0", "Slot2"}));

    // The list still holds three names from the call above, and a failure must empty it.
    FileStatus status = FileIO::ListFiles(dir / "nope", names);
    EXPECT_FALSE(status.ok);
    EXPECT_TRUE(names.empty());
}

// A crash between a temporary's write and its rename leaves it behind; the start-up sweep takes
// those of the folder and its subfolders once they are old, and nothing else.
TEST(FileIO, StaleTemporariesAreRemovedYoungOnesAndOtherFilesKept) {
    TempFolder dir;
    // One hour back, old enough for the sweep to take a temporary.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    ASSERT_TRUE(FileIO::WriteText(dir / "DataSandBox/Slot0", "board"));
    ASSERT_TRUE(FileIO::WriteText(dir / "prefs.json", "{}"));
    ASSERT_TRUE(FileIO::WriteText(dir / ".hidden", "not a temporary"));
    // Four temporaries and two files that must stay, all equally old: age alone must not condemn
    // Slot1, nor a leading dot .hidden.
    for (const char* name : {"DataSandBox/.Slot0.tmp-11-0", "DataSandBox/.ImageSlot0.tmp-11-1", ".prefs.json.tmp-9-3",
                             "DataSandBox/.Slot1.tmp-12-0", "DataSandBox/Slot1", ".hidden"}) {
        if (!FileIO::Exists(dir / name)) {
            ASSERT_TRUE(FileIO::WriteText(dir / name, "left by a crash"));
        }
        // Set after the write, which would otherwise give the file a fresh time.
        std::filesystem::last_write_time(dir / name, old);
    }
    // Made after the loop, so it keeps its fresh time and the sweep must leave it as a write that
    // may still be running.
    ASSERT_TRUE(FileIO::WriteText(dir / "DataSandBox/.Slot2.tmp-13-0", "a write in progress"));

    // Three from DataSandBox and one from the top folder, so the sweep does go into subfolders.
    EXPECT_EQ(FileIO::RemoveStaleTemporaries(dir.path()), 4);
    EXPECT_EQ(AllEntries(dir.path()), (std::vector<std::string>{".hidden", "DataSandBox", "prefs.json"}));
    EXPECT_EQ(AllEntries(dir / "DataSandBox"), (std::vector<std::string>{".Slot2.tmp-13-0", "Slot0", "Slot1"}));
    // A folder that does not exist yet counts as nothing to remove.
    EXPECT_EQ(FileIO::RemoveStaleTemporaries(dir / "missing"), 0);
}

} // namespace
} // namespace Engine
