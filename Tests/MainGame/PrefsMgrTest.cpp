/*
 * Pins what the saved preferences return on a fresh install, how each setter treats its argument,
 * the raw key names in storage and the limits applied on reading. The preferences are static
 * functions over one process-wide store, so the fixture points that store at a temporary file and
 * empties it before each test. Some checks write through the wrapper and read the raw store,
 * others do the reverse, which covers both sides of the mapping.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "Engine/Prefs/PlayerPrefs.h"
#include "MainGame/Scripts/Manager/PrefsMgr.h"

namespace {

using Engine::PlayerPrefs;

class PrefsMgrTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the file name, so the tests do not share one preferences
        // file.
        path_ = (std::filesystem::temp_directory_path() /
                 ("h4-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name() + ".json"))
                    .string();
        std::filesystem::remove(path_);
        // Has to come before DeleteAll, which would otherwise wipe whatever preferences file was
        // in use until then.
        PlayerPrefs::SetFilePathForTesting(path_);
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        PlayerPrefs::SetFilePathForTesting("");
        std::filesystem::remove(path_);
    }
    std::string path_;
};

// Nothing is written first, so these are the values the getters supply for a missing key. An
// unused slot reads as empty text, not as an error.
TEST_F(PrefsMgrTest, FreshInstallDefaults) {
    EXPECT_TRUE(PrefsMgr::IsFirstPlay());
    EXPECT_FALSE(PrefsMgr::IsRateGame());
    EXPECT_FALSE(PrefsMgr::IsTutorialDone());
    EXPECT_EQ(PrefsMgr::BrushSize(), 3);
    EXPECT_EQ(PrefsMgr::EraserSize(), 5);
    EXPECT_TRUE(PrefsMgr::SoundOn());
    EXPECT_TRUE(PrefsMgr::MusicOn());
    EXPECT_EQ(PrefsMgr::SessionPlay(), 0);
    EXPECT_EQ(PrefsMgr::DislikeGame(), 0);
    EXPECT_EQ(PrefsMgr::GraphicQuality(), 1);
    EXPECT_EQ(PrefsMgr::LoadSlot(2), "");
}

// One row of the table below: write runs on an emptied store, then read must give expected. The
// name is printed on failure, as the lambdas say nothing by themselves.
struct WriteRule {
    const char* name;
    std::function<void()> write;
    std::function<bool()> read;
    bool expected;
};

TEST_F(PrefsMgrTest, WriteRules) {
    // Several setters go one way only: SetIsFirstPlay ends the first play whatever it is given,
    // and false never takes back a rating or creates its key. The switches do not treat any
    // nonzero number as on, since a stored 2 reads as off.
    const WriteRule rules[] = {
        {"first play written true still ends it", [] { PrefsMgr::SetIsFirstPlay(true); },
         [] { return PrefsMgr::IsFirstPlay(); }, false},
        {"first play written false ends it", [] { PrefsMgr::SetIsFirstPlay(false); },
         [] { return PrefsMgr::IsFirstPlay(); }, false},
        {"rate false after true stays true",
         [] {
             PrefsMgr::SetIsRateGame(true);
             PrefsMgr::SetIsRateGame(false);
         },
         [] { return PrefsMgr::IsRateGame(); }, true},
        {"rate false on a fresh install changes nothing", [] { PrefsMgr::SetIsRateGame(false); },
         [] { return PrefsMgr::IsRateGame() || PlayerPrefs::HasKey("RateGame"); }, false},
        {"tutorial false does nothing", [] { PrefsMgr::SetIsTutorialDone(false); },
         [] { return PrefsMgr::IsTutorialDone(); }, false},
        {"tutorial true", [] { PrefsMgr::SetIsTutorialDone(true); },
         [] { return PrefsMgr::IsTutorialDone(); }, true},
        {"stored SoundOn 2 reads false", [] { PlayerPrefs::SetInt("SoundOn", 2); },
         [] { return PrefsMgr::SoundOn(); }, false},
        {"stored MusicOn 0 reads false", [] { PlayerPrefs::SetInt("MusicOn", 0); },
         [] { return PrefsMgr::MusicOn(); }, false},
        {"SoundOn off then on", [] { PrefsMgr::SetSoundOn(false); PrefsMgr::SetSoundOn(true); },
         [] { return PlayerPrefs::GetInt("SoundOn") == 1; }, true},
    };
    for (const auto& r : rules) {
        // The one-way flags would leak from row to row otherwise: the rating set true by one row
        // would still be true in the next, which expects false.
        PlayerPrefs::DeleteAll();
        r.write();
        EXPECT_EQ(r.read(), r.expected) << r.name;
    }
}

// The literal keys matter, including the lower-case "sessionplay" and the slot number appended to
// "Slot". Under a renamed key, values already saved by players would no longer be found.
TEST_F(PrefsMgrTest, KeysAndSlots) {
    PrefsMgr::SetBrushSize(7);
    PrefsMgr::SetSessionPlay(PrefsMgr::SessionPlay() + 1);
    PrefsMgr::SaveToSlot(3, "<doc/>");
    EXPECT_EQ(PlayerPrefs::GetInt("BrushSize"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("sessionplay"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("Slot3"), "<doc/>");
    EXPECT_EQ(PrefsMgr::LoadSlot(3), "<doc/>");
}

// A damaged file may hold any int; the sizes are read through the sliders' ranges.
TEST_F(PrefsMgrTest, StoredToolSizesReadWithinTheSlidersRanges) {
    struct Case {
        int stored;
        int brush;
        int eraser;
    };
    // One stored number feeds both tools, whose ranges differ: 12 is over the brush's maximum and
    // gets cut, yet lies within the eraser's range and passes unchanged. 7 fits both.
    const Case cases[] = {
        {std::numeric_limits<int>::max(), PrefsMgr::kBrushSizeMax, PrefsMgr::kEraserSizeMax},
        {100000, PrefsMgr::kBrushSizeMax, PrefsMgr::kEraserSizeMax},
        {12, PrefsMgr::kBrushSizeMax, 12},
        {7, 7, 7},
        {0, PrefsMgr::kBrushSizeMin, PrefsMgr::kEraserSizeMin},
        {std::numeric_limits<int>::min(), PrefsMgr::kBrushSizeMin, PrefsMgr::kEraserSizeMin},
    };
    for (const Case& c : cases) {
        // Written past the setters, so the limit has to be applied when the value is read.
        PlayerPrefs::SetInt(PrefsMgr::PrefBrushSize, c.stored);
        PlayerPrefs::SetInt(PrefsMgr::PrefEraserSize, c.stored);
        EXPECT_EQ(PrefsMgr::BrushSize(), c.brush) << c.stored;
        EXPECT_EQ(PrefsMgr::EraserSize(), c.eraser) << c.stored;
    }
}

TEST_F(PrefsMgrTest, SwitchWritesReachTheMixerHook) {
    // Static locals can be used by the hook's lambda without a capture. They also outlive the test
    // body, which is why the counter is set to zero again before use.
    static bool lastSound = true;
    static int calls = 0;
    calls = 0;
    PrefsMgr::onSoundOnChanged = [](bool on) {
        lastSound = on;
        ++calls;
    };
    PrefsMgr::SetSoundOn(false);
    // The hook is static as well; clearing it before the checks keeps later sound writes from
    // reaching this lambda.
    PrefsMgr::onSoundOnChanged = nullptr;
    // Exactly one call per write; a second notification would fail here.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(lastSound);
    EXPECT_FALSE(PrefsMgr::SoundOn());
}

} // namespace
