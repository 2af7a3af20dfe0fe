/*
 * Checks how a CSV text becomes a table of cache counts keyed by layout and script type. Test
 * texts go in through a replaceable text loader, the table is parsed on the first lookup and kept,
 * and lookups read the kept copy until Reload drops it. The loader and the table are global, so
 * the fixture swaps the loader and reloads in that order, both when a test serves text and when it
 * ends. Log captures sit after that step because parsing is what reports bad input.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Debug.h"
#include "LibAdsTracking/Scripts/Core/NativeCacheTable.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

using namespace LibAds;
using L = NativeLayoutType;
using S = NativeScriptType;

namespace {

class NativeCacheTableTest : public ::testing::Test {
protected:
    // The lambda owns a copy of the text, so it stays valid after Serve returns. Other paths get
    // no text, which means a lookup under a different resource name would show up as a missing
    // table.
    void Serve(std::optional<std::string> text) {
        UltilsFuntion::SetTextLoaderForTesting([text](std::string_view path) -> std::optional<std::string> {
            if (path == "configCacheNative") return text;
            return std::nullopt;
        });
        NativeCacheTable::Reload();
    }
    // The loader goes back first; reloading before that would leave the test's text reachable for
    // the next parse.
    void TearDown() override {
        UltilsFuntion::SetTextLoaderForTesting(nullptr);
        NativeCacheTable::Reload();
    }
};

// The unknown column sits between two known ones, so a parser that drops it without keeping its
// position would read 9 for TwoStep instead of 3. The second row is short and has no TwoStep cell.
const char* kTable =
    "layout,ForceShowClose,Bogus ,TwoStep\n"
    "FullscreenSingleAds,2,9,3\n"
    "FullscreenSplitAds,4\n";

} // namespace

TEST_F(NativeCacheTableTest, UnknownColumnIsLoggedOnceAndSkippedInEveryRow) {
    for (bool crlf : {false, true}) {
        std::string text = kTable;
        // Puts a carriage return before each newline. If it stayed on the last header cell,
        // TwoStep would no longer match.
        if (crlf) {
            std::string withCr;
            for (char c : text) {
                if (c == '\n') withCr += '\r';
                withCr += c;
            }
            text = withCr;
        }
        Serve(text);
        Engine::LogCapture log;
        EXPECT_EQ(NativeCacheTable::GetCacheCount(L::FullscreenSingleAds, S::ForceShowClose), 2);
        EXPECT_EQ(NativeCacheTable::GetCacheCount(L::FullscreenSingleAds, S::TwoStep), 3);
        EXPECT_EQ(NativeCacheTable::GetCacheCount(L::FullscreenSplitAds, S::ForceShowClose), 4);
        EXPECT_EQ(NativeCacheTable::GetCacheCount(L::FullscreenSplitAds, S::TwoStep), 0);
        EXPECT_EQ(NativeCacheTable::GetCacheCount(L::FullscreenSingleAds, S::None), 0);
        ASSERT_EQ(log.Lines().size(), 1u) << "crlf=" << crlf;
        EXPECT_EQ(log.Lines()[0].type, Engine::LogType::Error);
        EXPECT_EQ(log.Lines()[0].text, "[NativeCacheTable] cot 'Bogus ' khong phai NativeScriptType");
        // Three cells are stored: two from the Single row and one from the short Split row.
        // Lookups of absent cells give 0 without adding an entry.
        EXPECT_EQ(NativeCacheTable::Load().size(), 3u);
    }
}

TEST_F(NativeCacheTableTest, BadRowsBlankLinesNegativesAndOverwrites) {
    Serve(" ,None, DelayHiddenClose\n"
          "\n"
          "   \n"
          "Sideways,1,1\n"
          "FullscreenSingleAds,-3, 7 \n"
          "FullscreenSingleAds,x,8\n"
          "FullscreenSplitAds,5,6,99\n");
    Engine::LogCapture log;
    const auto t = NativeCacheTable::Load();
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"[NativeCacheTable] hang 'Sideways' khong phai NativeLayoutType"});
    // Negative counts are stored as 0; a later row overwrites only the cells that hold numbers.
    EXPECT_EQ(t.at({L::FullscreenSingleAds, S::None}), 0);
    // The first row stores 7 here and the second replaces it with 8, while that row's 'x' leaves
    // the None cell at its clamped 0.
    EXPECT_EQ(t.at({L::FullscreenSingleAds, S::DelayHiddenClose}), 8);
    EXPECT_EQ(t.at({L::FullscreenSplitAds, S::None}), 5);
    EXPECT_EQ(t.at({L::FullscreenSplitAds, S::DelayHiddenClose}), 6);
    EXPECT_EQ(t.size(), 4u);  // the extra cell beyond the header is ignored
}

TEST_F(NativeCacheTableTest, MissingOrEmptyResourceLogsOnceAndGivesEmptyTable) {
    for (std::optional<std::string> text : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        Serve(text);
        Engine::LogCapture log;
        EXPECT_EQ(NativeCacheTable::GetCacheCount(L::FullscreenSingleAds, S::TwoStep), 0);
        EXPECT_EQ(NativeCacheTable::GetCacheCount(L::FullscreenSplitAds, S::TwoStep), 0);  // loaded once
        EXPECT_EQ(log.Texts(), std::vector<std::string>{
                                   "[NativeCacheTable] khong doc duoc Resources/configCacheNative.csv -> khong co "
                                   "luong native nao"});
    }
}

TEST_F(NativeCacheTableTest, CollapsibleAndFixedAlwaysCountOne) {
    // The rows hold 0, 5 and 3 and there is no ForceShowClose column, so an answer of 1 cannot
    // come from the table.
    Serve("x,None,TwoStep\nCollapsible,0,5\nFixedInScreen,3,0\n");
    for (S s : {S::None, S::TwoStep, S::ForceShowClose}) {
        EXPECT_EQ(NativeCacheTable::GetCacheCount(L::Collapsible, s), 1);
        EXPECT_EQ(NativeCacheTable::GetCacheCount(L::FixedInScreen, s), 1);
    }
    Serve(std::nullopt);
    Engine::LogCapture log;
    EXPECT_EQ(NativeCacheTable::GetCacheCount(L::Collapsible, S::None), 1);
    EXPECT_TRUE(log.Lines().empty());  // the table was not even consulted
}

TEST_F(NativeCacheTableTest, ReloadReadsTheResourceAgain) {
    Serve("x,TwoStep\nFullscreenSingleAds,2\n");
    EXPECT_EQ(NativeCacheTable::GetCacheCount(L::FullscreenSingleAds, S::TwoStep), 2);
    UltilsFuntion::SetTextLoaderForTesting([](std::string_view) -> std::optional<std::string> {
        return std::string("x,TwoStep\nFullscreenSingleAds,6\n");
    });
    // Swapping the loader alone changes nothing: the count stays 2 until Reload, then becomes 6.
    EXPECT_EQ(NativeCacheTable::GetCacheCount(L::FullscreenSingleAds, S::TwoStep), 2);
    NativeCacheTable::Reload();
    EXPECT_EQ(NativeCacheTable::GetCacheCount(L::FullscreenSingleAds, S::TwoStep), 6);
}
