/*
 * Runs the built game as a separate process with one of its authoring tools on a sample template,
 * then parses the JSON it wrote and checks the resulting objects. The fixture registers the
 * component types in this process too, since what the child process registers is not available to
 * the reader here. Each test follows the same path: RunTool gives the text, TemplateReader turns
 * it into objects, and the expected names and positions are compared with exact values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Resources/SceneAsset.h"
#include "Engine/Resources/TemplateReader.h"
#include "Engine/Resources/TemplateWriter.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/Manager/ScreenComponentTypes.h"
#include "MainGame/Scripts/Utils/AuthoringToolTypes.h"
#include "MainGame/Scripts/Utils/FileUltil.h"

namespace {

namespace fs = std::filesystem;

// Owns a scratch folder for the tool's output, its data and its log. The runtime is reset on both
// sides of a test so that objects from one case cannot reach the next.
class ToolRunEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        // One folder per test: the test runner runs the cases of this file in parallel.
        dir = fs::temp_directory_path() /
            ("tool_run_end_to_end_test_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that stopped early may have left its folder behind, and an old output file would
        // then pass for a new one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Engine::Runtime::Get().Reset();
        Engine::RegisterPresentation();
        Engine::RegisterPhysics3D();
        ScreenComponentTypes::Register();
        AuthoringToolTypes::Register();
    }
    void TearDown() override {
        Engine::Runtime::Get().Reset();
        fs::remove_all(dir);
    }
    // The file a `game --tool NAME` run on the sample template wrote, or empty.
    std::string RunTool(const std::string& tool) {
        const std::string out = (dir / (tool + ".json")).string();
        // The paths are quoted so that spaces in them survive the shell. Both output streams go to
        // log.txt, which the tests print when the tool fails.
        const std::string cmd = std::string("\"") + GAME_EXECUTABLE + "\" --tool " + tool +
                                " --template Others/ToolSample --out \"" + out + "\" --data-dir \"" + (dir / "data").string() +
                                "\" > \"" + (dir / "log.txt").string() + "\" 2>&1";
        // A failed exit and a missing file both give an empty string, so callers have one thing to
        // test.
        if (std::system(cmd.c_str()) != 0 || !fs::exists(out)) return {};
        return FileUltil::ReadFile(out);
    }
    fs::path dir;
};

} // namespace

// The sample's children lie 3 (far), 1 (near) and 2 (middle) from its origin.
TEST_F(ToolRunEndToEndTest, ASortedTemplateLoadsBackAndWritesTheSameText) {
    const std::string text = RunTool("SortChildByLocalPos");
    ASSERT_FALSE(text.empty()) << FileUltil::ReadFile((dir / "log.txt").string());
    const auto back = Engine::TemplateReader::Parse(text, "SortChildByLocalPos.json");
    ASSERT_TRUE(back.error.empty()) << back.error;
    const Engine::Transform* root = back.root->transform();
    ASSERT_EQ(root->childCount(), 3);
    // Sorted by distance from the origin, nearest first: 1, 2, 3. The numbers in the names follow
    // the new order.
    const struct {
        const char* name;
        glm::vec3 at;
    } expected[] = {{"ToolSample_0", {1, 0, 0}}, {"ToolSample_1", {0, 0, 2}}, {"ToolSample_2", {0, 3, 0}}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(root->GetChild(i)->gameObject()->name(), expected[i].name);
        EXPECT_EQ(root->GetChild(i)->localPosition(), expected[i].at);
    }
    // Writing what was read must give the same text character for character, so anything the
    // reader drops or the writer orders differently shows up here.
    EXPECT_EQ(Engine::TemplateWriter::Write(*back.root).text, text) << "loads back equal";
}

TEST_F(ToolRunEndToEndTest, EdgeMarkersComeAsASceneBesideTheModel) {
    const std::string text = RunTool("CreatePointInEdgeBound");
    ASSERT_FALSE(text.empty()) << FileUltil::ReadFile((dir / "log.txt").string());
    const auto back = Engine::TemplateReader::ParseScene(text, "CreatePointInEdgeBound.json");
    ASSERT_TRUE(back.error.empty()) << back.error;
    // The model itself plus nine markers.
    ASSERT_EQ(back.scene->roots.size(), 10u);
    EXPECT_EQ(back.scene->roots[0]->name(), "ToolSample");
    EXPECT_EQ(back.scene->roots[0]->transform()->childCount(), 3);
    // Unit boxes at (0, 3, 0), (1, 0, 0), (0, 0, 2) in the unit box round the origin: x -0.5..1.5,
    // z -0.5..2.5, half-height 2.
    const struct {
        // The mid-edge markers take the middle of the other axis: x is (-0.5 + 1.5) / 2 = 0.5 and
        // z is (-0.5 + 2.5) / 2 = 1. The y of every marker is minus the half-height: the boxes
        // reach from -0.5 to 3.5, which is 4 high, so -2. All these values are exact in a float,
        // so they can be compared with ==.
        const char* name;
        glm::vec3 at;
    } markers[] = {{"PointCorner_1", {1.5f, -2, 2.5f}},      {"PointCorner_2", {-0.5f, -2, -0.5f}},
                   {"PointCorner_3", {1.5f, -2, -0.5f}},     {"PointCorner_4", {-0.5f, -2, 2.5f}},
                   {"PointMidEdge_left", {1.5f, -2, 1}},     {"PointMidEdge_right", {0.5f, -2, 2.5f}},
                   {"PointMidEdge_top", {0.5f, -2, -0.5f}},  {"PointMidEdge_down", {-0.5f, -2, 1}},
                   {"PointMid", {0.5f, -2, 1}}};
    // Root 0 is the model, so marker i is root i + 1; the order of the table is the order of the
    // scene's roots.
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(back.scene->roots[i + 1]->name(), markers[i].name);
        EXPECT_EQ(back.scene->roots[i + 1]->transform()->localPosition(), markers[i].at) << markers[i].name;
    }
}
