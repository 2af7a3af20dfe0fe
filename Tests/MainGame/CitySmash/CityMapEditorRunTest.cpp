#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>

#include "MainGame/Scripts/Utils/CityMapFile.h"
#include "Tests/MainGame/CitySmash/EditorResourceFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The game itself on the editing scene with a script of taps and one stroke: Area, block 9, a
// drag from (2.1, 0, 3.2) to (5.9, 0, 5.8) on the ground, Save; then Load objects and Save
// objects. Its files go to a resource folder of this test's own.
TEST(CityMapEditorRunTest, TheScriptedStrokeAndSaveWriteThePaintedCells) {
    const fs::path dir = fs::temp_directory_path() / ("city-editor-run-" + std::to_string(::getpid()));
    const std::string resources = MakeEditorResourceFolder(dir / "resources");
    const fs::path objects = fs::path(resources) / "MapDataObject" / "e2e_map.json";
    // Names as an author may write them: matched ignoring case and blanks, saved as the template's.
    std::ofstream(objects)
        << R"({"elements":[{"pos":{"x":10,"y":0,"z":-4},"rot":{"x":0,"y":90,"z":0},"scale":{"x":2,"y":2,"z":2},"prefabName":" tower1 "},)"
        << R"({"pos":{"x":-6,"y":0,"z":8},"rot":{"x":0,"y":0,"z":0},"scale":{"x":1,"y":1,"z":1},"prefabName":"CAR1"}]})";
    const fs::path log = dir / "log.txt";
    const std::string cmd = "GAME_RESOURCES_DIR=\"" + resources + "\" \"" + GAME_EXECUTABLE +
                            "\" --headless --silent --seed 1 --frames 50 --data-dir \"" + (dir / "data").string() +
                            "\" --scene CityMapEditor --city-map e2e_map --script \"" + GAME_SOURCE_DIR +
                            "/tools/city_map_editor_strokes.json\" > \"" + log.string() + "\" 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(log);

    GenerateMap::MapGroundData ground;
    std::string error;
    ASSERT_TRUE(CityMapFile::ReadGround(ReadAll(fs::path(resources) / "MapDataGround" / "e2e_map.txt"), ground, error))
        << error << "\n" << ReadAll(log);
    // Corners (2, 0, 3) and (6, 0, 6): x 2..5 and z 3..5 of layer 0, row by row.
    std::vector<GenerateMap::BlockInfoData> painted;
    for (int z = 3; z <= 5; ++z)
        for (int x = 2; x <= 5; ++x) painted.push_back({x, 0, z, 9});
    EXPECT_EQ(ground.dataMaps, painted);

    GenerateMap::MapObjectData saved;
    std::vector<CityMapFile::BadElement> bad;
    ASSERT_TRUE(CityMapFile::ReadObjects(ReadAll(objects), saved, bad, error)) << error;
    ASSERT_EQ(saved.elements.size(), 2u);
    EXPECT_EQ(saved.elements[0].prefabName, "Tower1");
    EXPECT_EQ(saved.elements[1].prefabName, "Car1");
    EXPECT_LT(glm::length(saved.elements[0].pos - glm::vec3(10, 0, -4)), 1e-4f);
    EXPECT_LT(glm::length(saved.elements[0].scale - glm::vec3(2)), 1e-5f);
    EXPECT_LT(glm::length(saved.elements[1].pos - glm::vec3(-6, 0, 8)), 1e-4f);
    EXPECT_FALSE(fs::exists(fs::path(GAME_SOURCE_DIR) / "Resources" / "MapDataGround" / "e2e_map.txt"));
    fs::remove_all(dir);
}

} // namespace
