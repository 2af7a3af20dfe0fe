/*
 * Checks the helpers for files, XML, colours and vectors without starting the engine's runtime.
 * The file test works in a fresh temporary folder and removes it at the end. The XML tests define
 * two small record types whose RecordFields() lists tell the serializer which members to write and
 * read, then send a value out to text and back. The last test covers helpers that replace some
 * components of a value and keep the rest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "MainGame/Scripts/CitySmash/MapCityType.h"
#include "MainGame/Scripts/Extensions/OtherExtension.h"
#include "MainGame/Scripts/Extensions/VectorExtension.h"
#include "MainGame/Scripts/Utils/FileUltil.h"
#include "MainGame/Scripts/Utils/XMLSerializerUltil.h"

namespace {

TEST(FileUltil, WriteCreatesTheFolderAndReadsBack) {
    std::string pattern = (std::filesystem::temp_directory_path() / "h4-files-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so from here on pattern holds the real folder
    // name. The paths below are built from it, so a failure ends the test.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string path = pattern + "/DataSandBox/deeper/Slot0";
    EXPECT_FALSE(FileUltil::IsFileExists(path));
    FileUltil::WriteFile(path, std::string_view("{\"width\":1}"), true);
    EXPECT_TRUE(FileUltil::IsFileExists(path));
    EXPECT_EQ(FileUltil::ReadFile(path), "{\"width\":1}");
    // Three bytes replace eleven characters, so the exact read-back also shows that nothing of the
    // old text remains. The value 255 checks that bytes are not handled as text.
    FileUltil::WriteFile(path, std::vector<uint8_t>{1, 2, 255}, false);
    EXPECT_EQ(FileUltil::ReadFileByte(path), (std::vector<uint8_t>{1, 2, 255}));
    // A folder exists at this path, but it must not count as a file.
    EXPECT_FALSE(FileUltil::IsFileExists(pattern + "/DataSandBox"));
    FileUltil::DeleteFile(path);
    EXPECT_FALSE(FileUltil::IsFileExists(path));
    EXPECT_THROW(FileUltil::ReadFile(path), std::runtime_error);
    std::filesystem::remove_all(pattern);
}

// A record nested inside Level. It needs no XmlName, as the field that holds it supplies the
// element name.
struct Point {
    int x = 0;
    float y = 0;
    static constexpr auto RecordFields() {
        return std::tuple{RecordField("x", &Point::x), RecordField("y", &Point::y)};
    }
};

// Covers the kinds of field the serializer handles here: text, flag, enum, list of numbers, nested
// record and list of records. XmlName names the root element.
struct Level {
    static constexpr std::string_view XmlName = "Level";
    std::string title;
    bool locked = false;
    MapCityType ground = MapCityType::City;
    std::vector<int> scores;
    Point origin;
    std::vector<Point> path;
    static constexpr auto RecordFields() {
        return std::tuple{RecordField("title", &Level::title),   RecordField("locked", &Level::locked),
                          RecordField("ground", &Level::ground), RecordField("scores", &Level::scores),
                          RecordField("origin", &Level::origin), RecordField("path", &Level::path)};
    }
};

TEST(XMLSerializerUltil, RoundTrip) {
    // The title holds characters that XML reserves, so it survives only if they are escaped on
    // writing and restored on reading. The fractions are exact in binary.
    Level level{"Farm <1> & co", true, MapCityType::Farm, {3, 1, 2}, {4, 0.25f}, {{1, 1.5f}, {2, -3}}};
    const std::string xml = XMLSerializerUltil::SerializeXML(level);
    EXPECT_NE(xml.find("<Level>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ground>Farm</ground>"), std::string::npos) << xml;
    const Level back = XMLSerializerUltil::DeserializeXML<Level>(xml);
    EXPECT_EQ(back.title, level.title);
    EXPECT_TRUE(back.locked);
    EXPECT_EQ(back.ground, MapCityType::Farm);
    EXPECT_EQ(back.scores, level.scores);
    EXPECT_EQ(back.origin.x, 4);
    EXPECT_FLOAT_EQ(back.origin.y, 0.25f);
    ASSERT_EQ(back.path.size(), 2u);
    EXPECT_FLOAT_EQ(back.path[1].y, -3);
}

TEST(XMLSerializerUltil, ReadErrorsArePassedOn) {
    // Three different failures must surface as the same exception type: a closing tag that doesn't
    // match, a root with another name, and an enum name that doesn't exist.
    EXPECT_THROW(XMLSerializerUltil::DeserializeXML<Level>("<Level><title>x</Level>"), std::runtime_error);
    EXPECT_THROW(XMLSerializerUltil::DeserializeXML<Level>("<Other/>"), std::runtime_error);
    EXPECT_THROW(XMLSerializerUltil::DeserializeXML<Level>("<Level><ground>Sea</ground></Level>"),
                 std::runtime_error);
}

TEST(Extensions, ChangeMember) {
    using OrvFramework::OtherExtension;
    using OrvFramework::VectorExtension;
    const Engine::Color32 c{10, 20, 30, 40};
    // A value outside 0 to 255 means keep: -1, 256 and 1000 leave red, blue and alpha alone, and
    // 200 replaces green.
    EXPECT_EQ(OtherExtension::ChangeMember(c, -1, 200, 256, 1000), (Engine::Color32{10, 200, 30, 40}));
    // A float colour is scaled to bytes first, so 1 becomes 255, and then blue is replaced.
    EXPECT_EQ(OtherExtension::ChangeMember(Engine::Color{1, 0, 0, 1}, -1, -1, 7, -1),
              (Engine::Color32{255, 0, 7, 255}));
    // Coordinates may be negative, so vectors use a named Keep value instead of -1. The z left out
    // of the call is kept too.
    EXPECT_EQ(VectorExtension::ChangeMember(glm::vec3(1, 2, 3), VectorExtension::Keep, 5), glm::vec3(1, 5, 3));
    EXPECT_EQ(VectorExtension::ChangeMember(glm::vec2(1, 2), 9, VectorExtension::Keep), glm::vec2(9, 2));
}

} // namespace
