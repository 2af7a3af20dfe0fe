/*
 * Checks the CSV reader in three layers: splitting text into rows of cells, filling records from a
 * header row, and reporting bad cells. Records declare their columns in RecordFields, which pairs
 * a column name with a member, and cells are converted according to the member's type. Two tables
 * of cases drive the splitting and the errors; the record tests use Weapon for one record per row
 * and Settings for one record spread over id and value rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainGame/Scripts/CitySmash/MapCityType.h"
#include "MainGame/Scripts/CitySmash/WeaponCitySmash.h"
#include "MainGame/Scripts/Utils/CSVSerializer.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The name becomes the suffix of the test's name, so it must be unique in the table and hold only
// characters allowed in an identifier.
struct ParseCase {
    const char* name;
    std::string text;
    Rows rows;
};

class CSVParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CSVParse, Rows) {
    const auto& c = GetParam();
    EXPECT_EQ(CSVSerializer::ParseCSV(c.text), c.rows);
}

// A backslash before a quote is read in two ways. In `\"hi\" now` a letter or a space follows the
// quote, so it is a literal quote; in `"C:\",next`, or at the end of the text, a comma or nothing
// follows, so the backslash belongs to the cell and the quote closes it. Empty fields are kept at
// the start and in the middle of a row but dropped at its end, so `x,y,` gives two cells while
// `a,,b` gives three.
INSTANTIATE_TEST_SUITE_P(
    Table, CSVParse,
    testing::Values(
        ParseCase{"QuotedComma", "a,\"b,c\",d\n", {{"a", "b,c", "d"}}},
        ParseCase{"DoubledQuote", "\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}},
        ParseCase{"BackslashQuote", "\"say \\\"hi\\\" now\",x", {{"say \"hi\" now", "x"}}},
        ParseCase{"BackslashN", "\"one\\ntwo\"", {{"one\ntwo"}}},
        ParseCase{"LineBreakInsideQuotes", "\"one\ntwo\",3\nz", {{"one\ntwo", "3"}, {"z"}}},
        ParseCase{"CrLf", "h1,h2\r\na,b\r\nc,d\r\n", {{"h1", "h2"}, {"a", "b"}, {"c", "d"}}},
        ParseCase{"EmptyLinesAddNothing", "a\n\n\r\nb", {{"a"}, {"b"}}},
        ParseCase{"EmptyLastFieldDropped", "x,y,\n", {{"x", "y"}}},
        ParseCase{"EmptyFirstFieldKept", ",y\n", {{"", "y"}}},
        ParseCase{"EmptyMiddleFieldKept", "a,,b", {{"a", "", "b"}}},
        ParseCase{"EmptyQuotedFieldKept", "\"\",b", {{"", "b"}}},
        ParseCase{"CellEndingInBackslash", "\"C:\\\",next\nz,w", {{"C:\\", "next"}, {"z", "w"}}},
        ParseCase{"BackslashBeforeClosingQuoteAtEnd", "a,\"C:\\\"", {{"a", "C:\\"}}},
        ParseCase{"NoTrailingNewline", "a,b", {{"a", "b"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Has one member of each kind the reader converts: text, bool, two enumerations, integer, real
// number and two lists.
struct Weapon {
    std::string name;
    bool isUnlockByAds = false;
    WeaponCitySmash weaponType = WeaponCitySmash::None;
    MapCityType mapType = MapCityType::City;
    // Not zero, so that a column left alone can be told from one filled with 0.
    int count = 7;
    float speed = 0;
    std::vector<int> levels;
    std::vector<std::string> tags;
    // Written in lower case throughout, which is what lets the header "Map Name" reach it once
    // spaces and capitals are removed.
    std::string mapname;

    // The strings are what headers are matched against; a member without an entry here could not
    // be filled from a table.
    static constexpr auto RecordFields() {
        return std::tuple{RecordField("name", &Weapon::name),
                          RecordField("isUnlockByAds", &Weapon::isUnlockByAds),
                          RecordField("weaponType", &Weapon::weaponType),
                          RecordField("mapType", &Weapon::mapType),
                          RecordField("count", &Weapon::count),
                          RecordField("speed", &Weapon::speed),
                          RecordField("levels", &Weapon::levels),
                          RecordField("tags", &Weapon::tags),
                          RecordField("mapname", &Weapon::mapname)};
    }
};

// A quoted cell such as "1,2,3" is one cell to the splitter and is split at its commas again for a
// list member. The Quake row ends in five commas, so its last empty field is dropped and the row
// is one cell shorter than the header; the Short row has a single cell. Neither is an error.
TEST(CSVSerializer, RecordsFromTable) {
    const std::string text =
        "name,isUnlockByAds,weaponType,count,speed,levels,tags,Map Name\n"
        "Rocket,TRUE,Rocket,2.0,1.5,\"1,2,3\",\"a,b\",Town\n"
        "Quake,false,EarthQuake,,,,,\n"
        "Short\n";
    const auto rows = CSVSerializer::Deserialize<Weapon>(text, "dataWeapon");
    // Fatal, because the lines below index three rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "Rocket");
    EXPECT_TRUE(rows[0].isUnlockByAds);
    EXPECT_EQ(rows[0].weaponType, WeaponCitySmash::Rocket);
    EXPECT_EQ(rows[0].count, 2);  // a real number in an integer column
    EXPECT_FLOAT_EQ(rows[0].speed, 1.5f);
    EXPECT_EQ(rows[0].levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(rows[0].tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rows[0].mapname, "Town");  // "Map Name" matches by its simplified form
    EXPECT_EQ(rows[1].weaponType, WeaponCitySmash::EarthQuake);
    EXPECT_EQ(rows[1].count, 7);  // empty cells leave the default
    EXPECT_TRUE(rows[1].levels.empty());
    EXPECT_EQ(rows[2].name, "Short");  // missing cells leave the defaults
    EXPECT_EQ(rows[2].count, 7);
}

// Simplifying changes the header only, not the field's name: "NAME" becomes "name" and matches.
// The unmatched column is passed over without an error, so its "true" has no effect.
TEST(CSVSerializer, HeaderWithCapitalsNeedsExactSpelling) {
    // "Is Unlock By Ads" simplifies to "isunlockbyads", which is not the field's name.
    const auto rows = CSVSerializer::Deserialize<Weapon>("Is Unlock By Ads,NAME\ntrue,x\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].isUnlockByAds);
    EXPECT_EQ(rows[0].name, "x");
}

TEST(CSVSerializer, HeaderOnlyGivesNoRecords) {
    EXPECT_TRUE(CSVSerializer::Deserialize<Weapon>("name,count\n").empty());
    EXPECT_TRUE(CSVSerializer::Deserialize<Weapon>("").empty());
}

struct ErrorCase {
    const char* name;
    std::string text;
    int line;
    int column;
    const char* fragment;
};

class CSVErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CSVErrors, NameTableLineAndColumn) {
    const auto& c = GetParam();
    try {
        CSVSerializer::Deserialize<Weapon>(c.text, "dataCity");
        // Reached only when nothing was thrown. The handler below takes CSVError alone, so an
        // exception of another type also fails the test.
        FAIL() << "no error";
    } catch (const CSVError& e) {
        EXPECT_EQ(e.table(), "dataCity");
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.column(), c.column);
        const std::string what = e.what();
        EXPECT_NE(what.find("dataCity"), std::string::npos) << what;
        EXPECT_NE(what.find(c.fragment), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CSVErrors,
    testing::Values(
        // enumeration cells are case-sensitive
        ErrorCase{"EnumCase", "name,weaponType\na,Rocket\nb,rocket\n", 3, 2, "rocket"},
        ErrorCase{"UnknownEnum", "name,mapType\na,Town\n", 2, 2, "Town"},
        ErrorCase{"BadBool", "isUnlockByAds\nyes\n", 2, 1, "yes"},
        ErrorCase{"BadInt", "name,count\nx,12abc\n", 2, 2, "12abc"},
        ErrorCase{"HugeRealInInt", "name,count\nx,10000000000.5\n", 2, 2, "out of range"},
        ErrorCase{"BadArrayElement", "levels\n\"1,x\"\n", 2, 1, "levels"},
        ErrorCase{"UnclosedQuote", "name,count\na,1\nb,\"2\n\nc,3\n", 3, 2, "never closed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CSVSerializer, BoolCellsInAnyCase) {
    const auto rows =
        CSVSerializer::Deserialize<Weapon>("isUnlockByAds\nTrue\nFALSE\ntRuE\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].isUnlockByAds);
    EXPECT_FALSE(rows[1].isUnlockByAds);
    EXPECT_TRUE(rows[2].isUnlockByAds);
}

// Here a row sets one field: the id cell names it and the value cell fills it.
struct Settings {
    int lives = 0;
    std::string title;
    float gravity = 0;
    static constexpr auto RecordFields() {
        return std::tuple{RecordField("lives", &Settings::lives), RecordField("title", &Settings::title),
                          RecordField("gravity", &Settings::gravity)};
    }
};

TEST(CSVSerializer, IdValueTable) {
    // The spaces after "lives" must be trimmed for the id to match. Gravity has no row and keeps
    // its default.
    const auto s = CSVSerializer::DeserializeIdValue<Settings>("id,value\nlives  ,3\ntitle,Hello\n");
    EXPECT_EQ(s.lives, 3);
    EXPECT_EQ(s.title, "Hello");
    EXPECT_FLOAT_EQ(s.gravity, 0);
}

} // namespace
