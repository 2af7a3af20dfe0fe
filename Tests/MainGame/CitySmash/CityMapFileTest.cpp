/*
 * Checks that JSON text turns into ground cells and placed objects, and that written text reads
 * back as the same data. The two readers treat a bad entry differently: one bad ground cell
 * refuses the whole file and leaves the caller's data as it was, while a bad object is left out
 * and reported by its index and the good ones stay. An object file is refused as a whole only when
 * its outer shape is wrong.
 */
#include <gtest/gtest.h>

#include <string>

#include "MainGame/Scripts/Utils/CityMapFile.h"

namespace {

TEST(CityMapFileTest, GroundFileReadsItsCellsInOrder) {
    GenerateMap::MapGroundData data;
    std::string error;
    ASSERT_TRUE(CityMapFile::ReadGround(
        R"({"dataMaps":[{"x":1,"y":-1,"z":2,"id":5},{"x":-70,"y":0,"z":3,"id":-1},{"x":1,"y":-1,"z":2,"id":6}]})", data,
        error))
        << error;
    // The cell at (1, -1, 2) comes twice, with ids 5 and 6. Both must stay, in file order: the
    // reader does not merge repeated cells, and an id of -1 is a value like the others.
    const std::vector<GenerateMap::BlockInfoData> expected{{1, -1, 2, 5}, {-70, 0, 3, -1}, {1, -1, 2, 6}};
    EXPECT_EQ(data.dataMaps, expected);
    // `data` still holds the three cells from above, so this also shows that a successful read
    // replaces the old content and does not append to it.
    ASSERT_TRUE(CityMapFile::ReadGround(R"({"dataMaps":[]})", data, error));
    EXPECT_TRUE(data.dataMaps.empty());
}

TEST(CityMapFileTest, GroundFileThatDoesNotFitIsRefusedWholeAndChangesNothing) {
    struct Case {
        const char* text;
        // A part of the expected error, searched for inside the full text. For a bad cell it holds
        // the cell's index, counted from 0.
        const char* message;
    } cases[] = {
        {"", "not valid JSON"},
        {"{\"dataMaps\":[", "not valid JSON"},
        {"[1, 2]", "expected a JSON object"},
        {"{}", "\"dataMaps\""},
        {R"({"dataMaps":{}})", "\"dataMaps\""},
        {R"({"dataMaps":[{"x":1,"y":2,"z":3}]})", "entry 0: missing \"id\""},
        {R"({"dataMaps":[{"x":1,"y":2,"z":3,"id":1},{"x":1.5,"y":2,"z":3,"id":1}]})", "entry 1"},
        {R"({"dataMaps":[{"x":1,"y":2,"z":3,"id":40000}]})", "entry 0"},
        {R"({"dataMaps":[{"x":"1","y":2,"z":3,"id":1}]})", "entry 0"},
        {R"({"dataMaps":[{"x":5000000000,"y":2,"z":3,"id":1}]})", "entry 0"},
        {R"({"dataMaps":[{"x":1025,"y":0,"z":0,"id":1}]})", "farther than 1024"},
        {R"({"dataMaps":[7]})", "entry 0: expected an object"},
    };
    for (const Case& c : cases) {
        GenerateMap::MapGroundData data;
        // A marker cell: a reader that cleared the list or filled it halfway before failing would
        // change the size or the id checked below.
        data.dataMaps = {{9, 9, 9, 9}};
        std::string error;
        EXPECT_FALSE(CityMapFile::ReadGround(c.text, data, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
        ASSERT_EQ(data.dataMaps.size(), 1u);
        EXPECT_EQ(data.dataMaps[0].id, 9);
    }
    // The brackets are also never closed, so the expected message shows that the depth is what
    // gets reported, not the missing end.
    std::string deep(200, '[');
    GenerateMap::MapGroundData data;
    std::string error;
    EXPECT_FALSE(CityMapFile::ReadGround(deep, data, error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos);
}

TEST(CityMapFileTest, ObjectFileKeepsGoodElementsAndListsTheBadOnes) {
    const char* text = R"({"elements":[
        {"pos":{"x":1,"y":2,"z":3},"rot":{"x":0,"y":90,"z":0},"scale":{"x":2,"y":2,"z":2},"prefabName":"Tower1"},
        {"pos":{"x":1,"y":2},"rot":{"x":0,"y":0,"z":0},"scale":{"x":1,"y":1,"z":1},"prefabName":"Car1"},
        {"pos":{"x":4,"y":0,"z":-5},"rot":{"x":0,"y":0,"z":0},"scale":{"x":1,"y":1,"z":1},"prefabName":" tree_01 "},
        5
    ]})";
    GenerateMap::MapObjectData data;
    std::vector<CityMapFile::BadElement> bad;
    std::string error;
    ASSERT_TRUE(CityMapFile::ReadObjects(text, data, bad, error)) << error;
    ASSERT_EQ(data.elements.size(), 2u);
    EXPECT_EQ(data.elements[0].pos, glm::vec3(1, 2, 3));
    EXPECT_EQ(data.elements[0].rot, glm::vec3(0, 90, 0));
    EXPECT_EQ(data.elements[0].scale, glm::vec3(2));
    EXPECT_EQ(data.elements[1].prefabName, " tree_01 ");
    // Indices count positions in the file, not among the survivors: the tree is file element 2 but
    // becomes `data.elements[1]`, and the lone number 5 is bad element 3.
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_EQ(bad[0].index, 1u);
    EXPECT_EQ(bad[0].prefabName, "Car1");
    // The message names the coordinate that is absent from the element's "pos".
    EXPECT_NE(bad[0].message.find("\"z\""), std::string::npos);
    EXPECT_EQ(bad[1].index, 3u);

    for (const char* refused : {"{}", "{\"elements\":3}", "nope", "[]"}) {
        // One default element stands in for earlier data; a refused file must leave it there.
        data.elements = {{}};
        EXPECT_FALSE(CityMapFile::ReadObjects(refused, data, bad, error)) << refused;
        EXPECT_EQ(data.elements.size(), 1u);
    }
}

TEST(CityMapFileTest, WrittenFilesReadBackWithTheirKeysInFieldOrder) {
    GenerateMap::MapGroundData ground;
    ground.dataMaps = {{-60, -1, 89, 17}, {3, 0, -2, -1}};
    const std::string groundText = CityMapFile::WriteGround(ground);
    // The whole text is compared, so a changed key order, added spaces or another number format
    // fails here.
    EXPECT_EQ(groundText, R"({"dataMaps":[{"x":-60,"y":-1,"z":89,"id":17},{"x":3,"y":0,"z":-2,"id":-1}]})");
    GenerateMap::MapGroundData back;
    std::string error;
    ASSERT_TRUE(CityMapFile::ReadGround(groundText, back, error));
    EXPECT_EQ(back.dataMaps, ground.dataMaps);

    GenerateMap::MapObjectData objects;
    // These numbers are exact in binary and short in decimal, so the equality after reading back
    // does not hang on rounding in the text.
    objects.elements = {{{1.5f, 0, -2}, {0, 45, 0}, {1, 2, 1}, "Shop2"}};
    const std::string objectText = CityMapFile::WriteObjects(objects);
    EXPECT_LT(objectText.find("\"pos\""), objectText.find("\"rot\""));
    EXPECT_LT(objectText.find("\"rot\""), objectText.find("\"scale\""));
    EXPECT_LT(objectText.find("\"scale\""), objectText.find("\"prefabName\""));
    GenerateMap::MapObjectData objectsBack;
    std::vector<CityMapFile::BadElement> bad;
    ASSERT_TRUE(CityMapFile::ReadObjects(objectText, objectsBack, bad, error));
    EXPECT_EQ(objectsBack.elements, objects.elements);
    EXPECT_TRUE(bad.empty());
}

} // namespace
