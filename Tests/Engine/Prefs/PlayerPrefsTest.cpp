/*
 * Checks that the preference store keeps typed values across runs and survives failed writes and
 * damaged files. The store is static, so the fixture points it at a file in a temporary folder,
 * and setting the same path again stands for a new run that has to read the file back. Memory and
 * file can differ after a failed or refused write; the tests compare what the getters return
 * before and after such a restart to tell the two apart.
 */
#include "Engine/Prefs/PlayerPrefs.h"

#include "Engine/Core/Debug.h"
#include "Engine/IO/DataPath.h"
#include "Engine/IO/FileIO.h"
#include "Tests/Engine/IO/TempFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace Engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetFilePathForTesting(path); }
    void TearDown() override { PlayerPrefs::SetFilePathForTesting(""); }
    // A new run: the store forgets what it holds and reads the file again.
    void Restart() { PlayerPrefs::SetFilePathForTesting(path); }
    std::string FileText() {
        std::string text;
        EXPECT_TRUE(FileIO::ReadText(path, text));
        return text;
    }

    Testing::TempFolder dir;
    // Must be declared after dir: members are initialised in order of declaration, and the path is
    // built from the folder.
    std::string path = dir / "prefs.json";
};

TEST_F(PlayerPrefsTest, TypedValuesPresenceAndDeletionSurviveARestart) {
    EXPECT_FALSE(PlayerPrefs::HasKey("BrushSize"));
    EXPECT_EQ(PlayerPrefs::GetInt("BrushSize", 3), 3);
    // Without a default argument a missing int reads as 0.
    EXPECT_EQ(PlayerPrefs::GetInt("BrushSize"), 0);
    EXPECT_FALSE(FileIO::Exists(path)); // reading creates nothing

    PlayerPrefs::SetInt("BrushSize", 7);
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetFloat("PrefMusicVolume", 0.1f);
    // JSON has no literal for infinity, so this value needs a form of its own in the file and must
    // come back with its sign.
    PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    // Quotes, a line break, a tab and a non-ASCII letter all have to pass through JSON escaping
    // and come back unchanged.
    PlayerPrefs::SetString("Slot0", "<board a=\"1\">\n\tä</board>");
    PlayerPrefs::SetString("empty", "");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::DeleteKey("never-set");

    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("BrushSize", 3), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("PrefMusicVolume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlayerPrefs::GetString("Slot0"), "<board a=\"1\">\n\tä</board>");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    // A stored empty string is a value, so the default must not replace it.
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));

    PlayerPrefs::DeleteAll();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("BrushSize"));
    EXPECT_EQ(PlayerPrefs::GetString("Slot0", "none"), "none");
}

// The getters do not convert between kinds. After the int 2 replaces the float, GetFloat returns
// its default -1 and not 2.0, and a string read of a float returns its default too.
TEST_F(PlayerPrefsTest, AKeyHoldsOneKindAndOtherKindsReadTheDefault) {
    PlayerPrefs::SetFloat("SoundOn", 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOn", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("SoundOn", "x"), "x");
    PlayerPrefs::SetInt("SoundOn", 2); // replaces the float
    EXPECT_EQ(PlayerPrefs::GetInt("SoundOn", 1), 2);
    EXPECT_EQ(PlayerPrefs::GetFloat("SoundOn", -1.0f), -1.0f);
}

TEST_F(PlayerPrefsTest, InterruptedWriteKeepsTheOldValueReadable) {
    PlayerPrefs::SetInt("sessionplay", 4);
    LogCapture log;
    {
        // A write goes to a temporary file that is then renamed over the old one. Failing at the
        // rename leaves the old file whole, so memory holds 5 while the file still holds 4.
        FileIO::ScopedWriteFailure failure(WriteStage::Rename, "prefs.json");
        PlayerPrefs::SetInt("sessionplay", 5);
        EXPECT_EQ(PlayerPrefs::GetInt("sessionplay"), 5); // this run keeps the change
        EXPECT_EQ(failure.failures(), 1);
    }
    EXPECT_TRUE(log.Contains("prefs.json"));
    Restart(); // the run crashed before anything retried
    EXPECT_EQ(PlayerPrefs::GetInt("sessionplay"), 4);
}

TEST_F(PlayerPrefsTest, AFailedWriteIsRetriedBySaveAndByTheNextSet) {
    PlayerPrefs::SetInt("EraserSize", 5);
    {
        FileIO::ScopedWriteFailure failure(WriteStage::SyncTemporary);
        // The failures here are expected, so their messages are kept out of the test output until
        // the block ends.
        Debug::SetEchoToStderr(false);
        PlayerPrefs::SetInt("EraserSize", 9);
        // Save tries the pending write again, and while the failure is in force it has to report
        // false.
        EXPECT_FALSE(PlayerPrefs::Save());
        Debug::SetEchoToStderr(true);
    }
    // The value 9 was set only once, during the failure. Save alone brings it to the file, as the
    // restart below proves.
    EXPECT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("EraserSize"), 9);

    {
        FileIO::ScopedWriteFailure failure(WriteStage::WriteTemporary);
        PlayerPrefs::SetInt("EraserSize", 2);
    }
    PlayerPrefs::SetInt("EraserSize", 2); // same value, but the file is behind: written now
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("EraserSize"), 2);
}

TEST_F(PlayerPrefsTest, SettingTheSameValueWritesNothing) {
    PlayerPrefs::SetInt("BrushSize", 3);
    // NaN never compares equal to itself, so a plain == would take each repeated set for a change
    // and write the file again.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetString("name", "p");
    // Used here as a counter: a write begins by creating its temporary file, so an attempt would
    // be made to fail and be counted.
    FileIO::ScopedWriteFailure anyWrite(WriteStage::CreateTemporary);
    PlayerPrefs::SetInt("BrushSize", 3);
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetString("name", "p");
    PlayerPrefs::DeleteKey("absent");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(anyWrite.failures(), 0);
    // A real change must be counted. Without this the zero above could also mean that the counter
    // catches nothing.
    PlayerPrefs::SetFloat("nan", 0.0f);
    EXPECT_EQ(anyWrite.failures(), 1);
}

TEST_F(PlayerPrefsTest, CorruptFilesReadAsEmptyWithAnError) {
    struct Case {
        const char* label;
        const char* text;
        bool wholeFileBad;
    };
    const Case cases[] = {
        {"truncated", "{\"BrushSize\": {\"int\": 7", true},
        {"not an object", "[1, 2]", true},
        {"binary", "\x89PNG\r\n\x1a\n", true},
        {"empty", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(FileIO::WriteText(path, c.text));
        LogCapture log;
        Restart();
        EXPECT_FALSE(PlayerPrefs::HasKey("BrushSize"));
        EXPECT_EQ(PlayerPrefs::GetInt("BrushSize", 3), 3);
        // An ASSERT, because the next line reads the first log entry, which may not exist if
        // nothing was logged.
        ASSERT_EQ(log.Count("corrupt"), 1);
        EXPECT_EQ(log.Lines()[0].type, LogType::Error);
        EXPECT_TRUE(FileIO::Exists(path + ".corrupt"));
        PlayerPrefs::SetInt("BrushSize", 4); // a fresh file replaces the bad one
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("BrushSize"), 4);
    }
}

// A well-formed file far larger than any settings file is damage too: it is set aside unparsed.
// A change that would grow the file past the limit stays in memory and leaves the file alone.
TEST_F(PlayerPrefsTest, OversizedFilesAreRefusedAsCorrupt) {
    // Builds a valid file whose length grows by one byte for each byte of padding. BrushSize is
    // readable in all sizes, so only the length can be the reason for a refusal.
    auto fileOf = [](std::size_t padding) {
        return "{\"BrushSize\": {\"int\": 7}, \"pad\": {\"string\": \"" + std::string(padding, 'x') + "\"}}";
    };
    // The length without padding; taking it off the wanted size makes the file exactly that many
    // bytes long. The limit itself is still accepted, one byte more is not.
    const std::size_t frame = fileOf(0).size();
    struct Case {
        const char* label;
        std::size_t bytes;
        bool refused;
    };
    const Case cases[] = {
        {"at the limit", PlayerPrefs::kMaxFileBytes, false},
        {"one byte over", PlayerPrefs::kMaxFileBytes + 1, true},
        {"eight megabytes", 8 * PlayerPrefs::kMaxFileBytes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removed before each case, since a copy set aside by an earlier case would make the
        // existence check below speak for the wrong file.
        FileIO::Delete(path + ".corrupt");
        ASSERT_TRUE(FileIO::WriteText(path, fileOf(c.bytes - frame)));
        LogCapture log;
        Restart();
        EXPECT_EQ(PlayerPrefs::HasKey("BrushSize"), !c.refused);
        EXPECT_EQ(log.Count("corrupt"), c.refused ? 1 : 0);
        EXPECT_EQ(FileIO::Exists(path + ".corrupt"), c.refused);
    }

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("BrushSize", 4);
    const std::string before = FileText();
    LogCapture log;
    // The string alone has as many bytes as the limit, so with its key and the JSON around it the
    // file would be too large.
    PlayerPrefs::SetString("huge", std::string(PlayerPrefs::kMaxFileBytes, 'y'));
    EXPECT_EQ(log.Count("kept in memory"), 1);
    EXPECT_EQ(FileText(), before);
    // Memory is still ahead of the file, so Save must not claim success until the large value is
    // deleted.
    EXPECT_FALSE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("huge"); // back under the limit: written again
    EXPECT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("BrushSize"), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey("huge"));
}

TEST_F(PlayerPrefsTest, UnreadableEntriesAreDroppedAndTheRestKept) {
    // The file as a whole parses, so damage is judged entry by entry. 4294967296 is 2^32 and does
    // not fit an int, 1.5 is no whole number, and the others hold two kinds, an unknown kind or no
    // kind at all.
    ASSERT_TRUE(FileIO::WriteText(path, R"({
        "BrushSize": {"int": 7},
        "tooBig": {"int": 4294967296},
        "fraction": {"int": 1.5},
        "twoKinds": {"int": 1, "string": "a"},
        "unknownKind": {"bool": true},
        "bare": 3,
        "Volume": {"float": 0.25},
        "Name": {"string": "p"}
    })"));
    LogCapture log;
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("BrushSize"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "p");
    for (const char* key : {"tooBig", "fraction", "twoKinds", "unknownKind", "bare"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        // Looks for the key in quotes, so the log has to name each dropped entry.
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"")) << key;
    }
}

TEST(PlayerPrefsDataFolder, LivesInThePersistentDataFolderAndFollowsItsChanges) {
    Testing::TempFolder first, second;
    PlayerPrefs::SetFilePathForTesting("");
    DataPath::SetPersistentDataPath(first.path());
    PlayerPrefs::SetInt("firstplay", 1);
    EXPECT_EQ(PlayerPrefs::FilePath(), first / "prefs.json");
    EXPECT_TRUE(FileIO::Exists(first / "prefs.json"));

    // Changing the folder also changes which values are visible: the second folder has no file,
    // and going back reads the 1 that was written to the first.
    DataPath::SetPersistentDataPath(second.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("firstplay"));
    DataPath::SetPersistentDataPath(first.path());
    EXPECT_EQ(PlayerPrefs::GetInt("firstplay"), 1);
    DataPath::SetPersistentDataPath("");
}

} // namespace
} // namespace Engine
