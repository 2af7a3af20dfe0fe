/*
 * Feeds built-up PLY texts to the parser and checks the points, the error texts and where reading
 * stops. Two helpers make headers of a chosen length and numbered point lines, so a test can place
 * a bad line at an exact position. The text parser reports errors in its result, while the
 * resource reader built around it logs them and returns an empty list. The resource tests fill or
 * clear the shared cache to control what a path finds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"
#include "MainGame/Scripts/Utils/ReadFilePly.h"
#include "Tests/MainGame/WorldFixture.h"

using Point = ReadFilePly::ModelPlyCube;

namespace {

// A header of `lines` lines, the last one "end_header" when `withEnd`.
std::string Header(int lines, bool withEnd = true) {
    // "ply" and the closing line count towards the total, so Header(11) has nine comment lines
    // between them and the first point lands on index 11.
    std::string s = "ply\n";
    for (int i = 1; i < lines - 1; ++i) s += "comment header line\n";
    s += withEnd ? "end_header\n" : "comment no end\n";
    return s;
}

// n point lines "z x y r g b": point i at z = i, x = 10 + i, y = 20 + i, colour (i, 2i, 3i).
std::string Points(int n, int from = 0) {
    // Point 1 becomes "1 11 21 1 2 3", read as x 11, y 21, z 1. Indices must stay at 85 or below,
    // as the third colour is 3i and may not exceed 255.
    std::string s;
    for (int i = from; i < from + n; ++i)
        s += std::to_string(i) + " " + std::to_string(10 + i) + " " + std::to_string(20 + i) + " " + std::to_string(i) +
             " " + std::to_string(2 * i) + " " + std::to_string(3 * i) + "\n";
    return s;
}

} // namespace

TEST(ReadFilePlyTest, ReadsPointLinesAfterTheHeader) {
    struct Case {
        const char* what;
        std::string text;
        size_t count;
        Point first;
    };
    const std::string ended = Header(11) + Points(12);
    std::string noFinalFeed = ended;
    noFinalFeed.pop_back();
    std::string crlf;
    // The same text with each line feed turned into CR LF; a carriage return left on the last
    // field would spoil the third colour.
    for (char c : ended) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The header's end is found by its end_header line, whether that is the third, tenth or
    // eleventh. Without one, the first eleven lines are skipped. In the extra-fields row the order
    // in the text is z x y, so "1.5 -2.25 3" gives x -2.25, y 3, z 1.5.
    const Case cases[] = {
        {"eleven header lines", ended, 12, {10, 20, 0, 0, 0, 0}},
        {"a last line without line feed is read", noFinalFeed, 12, {10, 20, 0, 0, 0, 0}},
        {"CRLF line ends", crlf, 12, {10, 20, 0, 0, 0, 0}},
        {"a ten-line header keeps its first point", Header(10) + Points(12), 12, {10, 20, 0, 0, 0, 0}},
        {"a short header", Header(3) + Points(5), 5, {10, 20, 0, 0, 0, 0}},
        {"no end_header: eleven header lines", Header(11, false) + Points(3), 3, {10, 20, 0, 0, 0, 0}},
        {"extra fields are ignored", Header(11) + "1.5 -2.25 3 255 128 7 99 x\n", 1, {-2.25f, 3, 1.5f, 255, 128, 7}},
        {"a header only", Header(11), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = ReadFilePly::ParsePlyText(c.text);
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.points.size(), c.count);
        // The header-only row succeeds with no points, so there is no first one to compare.
        if (c.count) {
            EXPECT_EQ(r.points[0], c.first);
        }
    }
    // Line order is kept: the last of the twelve.
    EXPECT_EQ(ReadFilePly::ParsePlyText(crlf).points.back(), (Point{21, 31, 11, 11, 22, 33}));
}

TEST(ReadFilePlyTest, AShortLineStopsFromIndexTwentyOneAndIsAnErrorBefore) {
    // Lines 11..20 are points, line index 21 has four fields: the read stops there.
    const auto stop = ReadFilePly::ParsePlyText(Header(11) + Points(10) + "3 element face 0\n" + Points(2, 50));
    ASSERT_TRUE(stop.ok()) << stop.error;
    // The two good points after the short line are not read either: it ends the read, it is not
    // skipped.
    EXPECT_EQ(stop.points.size(), 10u);
    // The same line at index 15 is a bad point line.
    const auto early = ReadFilePly::ParsePlyText(Header(11) + Points(4) + "3 element face 0\n" + Points(2));
    EXPECT_TRUE(early.points.empty());
    EXPECT_EQ(early.error, "PLY line 16: a point needs 6 fields, found 4");
}

TEST(ReadFilePlyTest, BadFieldsEndTheReadWithTheLineAndNoPoints) {
    struct Case {
        std::string line;
        const char* error;
    };
    // Fields are split at single blanks: a doubled blank makes an empty field, and an empty line
    // counts as one field. Numbers must be finite and fit, which rules out nan and 3e99. The last
    // row gives its length of 10 because a plain literal would end at the zero byte.
    const Case cases[] = {
        {"1 2 3 256 0 0", "PLY line 14: a colour is not a whole number from 0 to 255"},
        {"1 2 3 -1 0 0", "PLY line 14: a colour is not a whole number from 0 to 255"},
        {"1 2 3 red 0 0", "PLY line 14: a colour is not a whole number from 0 to 255"},
        {"1 2 3 1.5 0 0", "PLY line 14: a colour is not a whole number from 0 to 255"},
        {"1 two 3 1 0 0", "PLY line 14: a coordinate is not a number"},
        {"1 2 nan 1 0 0", "PLY line 14: a coordinate is not a number"},
        {"1 2 3e99 1 0 0", "PLY line 14: a coordinate is not a number"},
        {"1  2 3 1 0 0", "PLY line 14: a coordinate is not a number"},  // two blanks: an empty field
        {"", "PLY line 14: a point needs 6 fields, found 1"},
        {std::string("1 2 3 1 0\0", 10), "PLY line 14: a point needs 6 fields, found 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Eleven header lines and two good points put the tested line fourteenth, before the index
        // from which a short line merely ends the read.
        const auto r = ReadFilePly::ParsePlyText(Header(11) + Points(2) + c.line + "\n" + Points(2));
        EXPECT_TRUE(r.points.empty());
        EXPECT_EQ(r.error, c.error);
    }
    // Raw bytes of no text at all never crash the reader.
    std::string junk = Header(11);
    // Byte 10 is a line feed, so the first junk line consists of bytes 0 to 9 and cannot make six
    // fields.
    for (int i = 0; i < 256; ++i) junk += char(i);
    EXPECT_FALSE(ReadFilePly::ParsePlyText(junk).ok());
}

// The tests own the resource cache: what others put there never answers for a missing path.
class ReadFilePlyFileTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // After the base SetUp, so that anything it loaded is dropped as well.
        Engine::Resources::UnloadAll();
    }
    void TearDown() override {
        WorldFixture::TearDown();
        Engine::Resources::UnloadAll();
    }
};

TEST_F(ReadFilePlyFileTest, TheResourceReaderLogsAndGivesNothingOnFailure) {
    Engine::Resources::Insert<Engine::TextAsset>("Test/good", std::make_shared<Engine::TextAsset>("good", Header(11) + Points(3)));
    Engine::Resources::Insert<Engine::TextAsset>("Test/bad", std::make_shared<Engine::TextAsset>("bad", Header(11) + "1 2 3\n"));
    Engine::LogCapture log;
    EXPECT_EQ(ReadFilePly::ParsePlyFile("Test/good").size(), 3u);
    EXPECT_TRUE(log.Contains("startparse"));
    // An empty list alone does not tell a failure from a file without points; the log line with
    // path and cause does.
    EXPECT_TRUE(ReadFilePly::ParsePlyFile("Test/bad").empty());
    EXPECT_TRUE(log.Contains("ParsePlyFile \"Test/bad\": PLY line 12: a point needs 6 fields, found 3"));
    EXPECT_TRUE(ReadFilePly::ParsePlyFile("Test/none").empty());
    EXPECT_TRUE(log.Contains("ParsePlyFile: no text resource \"Test/none\""));
}

TEST_F(ReadFilePlyFileTest, TheSampleModelReads) {
    const auto points = ReadFilePly::ParsePlyFile(ReadFilePly::kSampleResource);
    // A lower bound, not an exact count, so the sample may change as long as it stays a real
    // model.
    EXPECT_GE(points.size(), 100u);
}
