/*
 * Exercises the city map editor from single strokes up to whole saved files. Strokes enter as
 * made-up raycast hits, change the block terrain and a record of edited cells, and that record is
 * what the ground file stores. Objects take a separate path: the children of the groups under the
 * map root are written by template name and pose, and come back under one loaded group. The files
 * go into a temporary resource root that is created for each fixture test and removed afterwards.
 * The last test drives the real editing scene with pointer events and buttons instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/IO/FileIO.h"
#include "Engine/Physics3D/Physics3DSetup.h"
#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Render/MeshSetup.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Terrain/BlockTerrain.h"
#include "MainGame/Scripts/CitySmash/CityGround.h"
#include "MainGame/Scripts/Manager/ScreenComponentTypes.h"
#include "MainGame/Scripts/Utils/CityMapFile.h"
#include "MainGame/Scripts/Utils/GenerateMap.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"
#include "Tests/MainGame/CitySmash/EditorResourceFolder.h"

namespace {

namespace fs = std::filesystem;
using Modify = GenerateMap::ModifyBlockType;

// Fills in just the point and the normal. The default normal points up, as on the top face of the
// ground.
Engine::RaycastHit Hit(glm::vec3 point, glm::vec3 normal = {0, 1, 0}) {
    Engine::RaycastHit h;
    h.point = point;
    h.normal = normal;
    return h;
}

// A file that cannot be opened gives an empty string, not an error, so callers that need the file
// must check for that.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Holds an editor wired to an empty terrain, with the resource root pointed at a temporary folder
// for the length of one test.
class GenerateMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Get().Reset();
        // As the game starts: the object templates name the game's components and layers.
        ScreenComponentTypes::Register();
        Engine::RegisterPhysics3D();
        Engine::RegisterMeshDrawing();
        // The root is global to the process, so the old one is kept here for TearDown to put back.
        savedRoot_ = Engine::Resources::root();
        // The process id in the name keeps test processes that run side by side from deleting each
        // other's folder.
        root_ = MakeEditorResourceFolder(fs::temp_directory_path() / ("city-editor-" + std::to_string(::getpid())));
        Engine::Resources::SetRoot(root_);
        Engine::GameObject* go = Engine::GameObject::Create("Editor");
        ground = Engine::GameObject::Create("Ground")->AddComponent<Engine::BlockTerrain>();
        ground->looks.resize(23);
        editor = go->AddComponent<GenerateMap>();
        // The terrain and the file name are set before Start, because Start already lays the
        // recipe on the terrain.
        editor->voxelmap = ground;
        editor->fileName = "test_map";
        editor->Start();
    }
    // The root is restored before the folder is deleted, so it does not end up naming a folder
    // that is gone.
    void TearDown() override {
        Engine::Resources::SetRoot(savedRoot_);
        Engine::Runtime::Get().Reset();
        fs::remove_all(root_);
    }
    // Plays one press and release in area mode. With releaseHits false the release gets a null
    // hit, as when the pointer leaves the ground before the button comes up.
    void AreaStroke(Modify type, glm::vec3 from, glm::vec3 to, bool releaseHits = true) {
        editor->dragType = GenerateMap::DragType::Area;
        editor->modifyBlockType = type;
        const auto a = Hit(from), b = Hit(to);
        editor->OnPress(&a);
        editor->OnRelease(releaseHits ? &b : nullptr);
    }
    std::string savedRoot_, root_;
    Engine::BlockTerrain* ground = nullptr;
    GenerateMap* editor = nullptr;
};

// Soil lies at y -1, so the ground surface is at y 0. The recipe's own blocks stay out of the
// record, which holds edits only.
TEST_F(GenerateMapTest, StartLaysTheFarmRecipeWithAnEmptyRecord) {
    EXPECT_EQ(ground->GetBlock({0, -1, 0}), CitySmash::CityGround::kSoilId);
    EXPECT_EQ(ground->chunkTag, "ground");
    EXPECT_EQ(editor->recordSize(), 0);
}

TEST_F(GenerateMapTest, AreaStrokesPaintOneLayerWithTheFarEndsLeftOut) {
    editor->idBlockSelected = 9;
    // From (0, 5, 0) to (3, 9, 2) covers x 0..2 and z 0..1, so 3 times 2 = 6 cells. The layer
    // comes from the press; the release height of 9 is ignored.
    AreaStroke(Modify::Add, {0, 5, 0}, {3, 9, 2});
    auto rec = editor->Record().dataMaps;
    ASSERT_EQ(rec.size(), 6u);
    for (const auto& b : rec) {
        EXPECT_EQ(b.y, 5);
        EXPECT_TRUE(b.x >= 0 && b.x <= 2 && b.z >= 0 && b.z <= 1);
        EXPECT_EQ(b.id, 9);
        EXPECT_EQ(ground->GetBlock({b.x, b.y, b.z}), 9);
    }
    // Reversed corners paint the same cells; an end on the start's x or z paints nothing.
    AreaStroke(Modify::Add, {3, 5, 2}, {0, 1, 0});
    EXPECT_EQ(editor->recordSize(), 6);
    // Start and end share x here, and z in the next stroke, so with the far end left out one side
    // has length zero.
    AreaStroke(Modify::Add, {10, 5, 10}, {10, 5, 14});
    AreaStroke(Modify::Add, {10, 5, 10}, {14, 5, 10});
    EXPECT_EQ(editor->recordSize(), 6);
    // Modify paints the layer below; Remove records -1 there; a missed release paints nothing.
    editor->idBlockSelected = 4;
    // The hit lies at y 5 and the painted layer at y 4. Cells x 20 and 21 become entries 6 and 7,
    // after the six from the first stroke.
    AreaStroke(Modify::Modify, {20, 5, 20}, {22, 5, 21});
    EXPECT_EQ(ground->GetBlock({20, 4, 20}), 4);
    EXPECT_EQ(ground->GetBlock({21, 4, 20}), 4);
    AreaStroke(Modify::Remove, {20, 5, 20}, {21, 5, 21});
    rec = editor->Record().dataMaps;
    // The removed cell already had entry 6 from the Modify stroke. It is overwritten in place, so
    // a cell keeps one entry and its position in the record.
    EXPECT_EQ(rec[6], (GenerateMap::BlockInfoData{20, 4, 20, -1}));
    EXPECT_EQ(ground->GetBlock({20, 4, 20}), -1);
    const int before = editor->recordSize();
    AreaStroke(Modify::Add, {30, 0, 30}, {33, 0, 33}, false);
    EXPECT_EQ(editor->recordSize(), before);
}

// Checks the cell arithmetic directly first, then whole strokes made of press, holds and release.
TEST_F(GenerateMapTest, PointStrokesChangeTheCellTheHitFaceBelongsTo) {
    // A hit lies on the border between two cells and the normal decides: Add takes the cell in
    // front of the face, Modify and Remove the one behind it. For x 4.0 with normal +x that is 4
    // against 3. Fractions round down, so y -0.5 falls in cell -1.
    struct Case {
        glm::vec3 point, normal;
        glm::ivec3 add, modify;
    } cases[] = {
        {{3.2f, 0, 5.7f}, {0, 1, 0}, {3, 0, 5}, {3, -1, 5}},
        {{3.7f, 0, 5.2f}, {0, 1, 0}, {3, 0, 5}, {3, -1, 5}},
        {{4.0f, -0.5f, 5.5f}, {1, 0, 0}, {4, -1, 5}, {3, -1, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GenerateMap::PointCell(c.point, c.normal, Modify::Add), c.add);
        EXPECT_EQ(GenerateMap::PointCell(c.point, c.normal, Modify::Modify), c.modify);
        EXPECT_EQ(GenerateMap::PointCell(c.point, c.normal, Modify::Remove), c.modify);
    }
    // Dragged back and forth over one column: changed once; a new stroke changes it again.
    editor->dragType = GenerateMap::DragType::Point;
    editor->modifyBlockType = Modify::Remove;
    // The two hits lie over columns x 3 and x 8, both at z 5, so one stroke passes over each
    // column several times.
    const auto a = Hit({3.2f, 0, 5.7f}), b = Hit({8.5f, 0, 5.5f});
    editor->OnPress(&a);
    for (const auto* h : {&a, &b, &a, &b}) editor->OnHold(h);
    editor->OnRelease(&a);
    // One entry for each of the two columns, however often the pointer returned.
    EXPECT_EQ(editor->recordSize(), 2);
    EXPECT_EQ(ground->GetBlock({3, -1, 5}), -1);
    editor->modifyBlockType = Modify::Add;
    editor->idBlockSelected = 8;
    // The block at y -1 is gone, so the pointer now meets the top of the block below, at height
    // -1. Add therefore fills the hole that the last stroke made.
    const auto lower = Hit({3.5f, -1, 5.5f});
    editor->OnPress(&lower);
    editor->OnHold(&lower);
    editor->OnRelease(&lower);
    EXPECT_EQ(ground->GetBlock({3, -1, 5}), 8);
    // Refilling the cell rewrites its existing entry, the first one, from -1 to 8; the count stays
    // at 2.
    EXPECT_EQ(editor->recordSize(), 2);
    EXPECT_EQ(editor->Record().dataMaps[0], (GenerateMap::BlockInfoData{3, -1, 5, 8}));
}

TEST_F(GenerateMapTest, SavedGroundLaysTheSameCellsAsTheEditorShows) {
    editor->idBlockSelected = 9;
    // Paints 10 by 10 cells at y 0, across negative coordinates too. The Remove stroke then works
    // one layer lower and takes 3 by 3 cells out of the soil, so the file holds both added and
    // removed cells.
    AreaStroke(Modify::Add, {-5, 0, -5}, {5, 0, 5});
    AreaStroke(Modify::Remove, {0, 0, 0}, {3, 0, 3});
    ASSERT_TRUE(editor->Save());
    const std::string text = ReadAll(GenerateMap::GroundPath("test_map"));
    GenerateMap::MapGroundData data;
    std::string error;
    ASSERT_TRUE(CityMapFile::ReadGround(text, data, error)) << error;
    EXPECT_EQ(data.dataMaps, editor->Record().dataMaps);
    // The loader's ground: the farm recipe and the file.
    Engine::BlockTerrain* loaded = Engine::GameObject::Create("Loaded")->AddComponent<Engine::BlockTerrain>();
    // The file holds only the changes to the recipe, so the recipe has to be laid first; laid
    // afterwards, it could cover the removed cells again.
    CitySmash::CityGround::LayRecipe(*loaded, MapCityType::Farm);
    CitySmash::CityGround::ApplyMap(*loaded, data);
    // The box reaches beyond the painted area on each side, so it also catches blocks that changed
    // where nobody edited.
    for (int x = -8; x < 8; ++x)
        for (int y = -4; y < 2; ++y)
            for (int z = -8; z < 8; ++z) ASSERT_EQ(loaded->GetBlock({x, y, z}), ground->GetBlock({x, y, z}));
}

TEST_F(GenerateMapTest, LoadThenSaveOfEachShippedMapGivesTheSameFile) {
    for (const char* name : {"city_1", "city_2", "city_3", "farm_1"}) {
        // Read from the source tree, not the temporary folder, whose MapDataGround starts out
        // empty.
        const std::string shipped = ReadAll(std::string(GAME_SOURCE_DIR) + "/Resources/MapDataGround/" + name + ".txt");
        ASSERT_FALSE(shipped.empty()) << name;
        // The unnamed stream closes at the end of this statement, so the copy is fully on disk
        // before Load reads it.
        std::ofstream(GenerateMap::GroundPath(name)) << shipped;
        editor->Start();
        editor->fileName = name;
        ASSERT_TRUE(editor->Load()) << name;
        ASSERT_TRUE(editor->Save()) << name;
        // Compared as parsed JSON: spacing and the order of keys may differ, but the values and
        // the order of the cells in the list may not.
        EXPECT_EQ(nlohmann::json::parse(ReadAll(GenerateMap::GroundPath(name))), nlohmann::json::parse(shipped)) << name;
    }
}

TEST_F(GenerateMapTest, ALoadThatFailsKeepsTheRecordAndAnUnsafeNameWritesNothing) {
    editor->idBlockSelected = 9;
    // A stroke of 2 by 2 cells gives the four entries that both failed loads must leave alone.
    AreaStroke(Modify::Add, {0, 0, 0}, {2, 0, 2});
    Engine::LogCapture log;
    EXPECT_FALSE(editor->Load());  // no such file
    EXPECT_EQ(editor->recordSize(), 4);
    EXPECT_EQ(ground->GetBlock({0, 0, 0}), 9);
    fs::create_directories(root_ + "/MapDataGround");
    // The file now exists but does not parse, which is a different way to fail from the missing
    // file above.
    std::ofstream(GenerateMap::GroundPath("test_map")) << "{ broken";
    EXPECT_FALSE(editor->Load());
    EXPECT_EQ(editor->recordSize(), 4);

    // Path separators, an empty name, a dot and a space are each refused, by both kinds of save.
    for (const char* bad : {"../escape", "a/b", "", "name.txt", "sp ace"}) {
        editor->fileName = bad;
        EXPECT_FALSE(editor->Save()) << bad;
        EXPECT_FALSE(editor->SaveMapObject()) << bad;
    }
    EXPECT_FALSE(fs::exists(fs::path(root_).parent_path() / "escape.txt"));

    // A failed write leaves the old file whole.
    editor->fileName = "test_map";
    std::ofstream(GenerateMap::GroundPath("test_map")) << "old";
    {
        // The failure is injected at the rename stage and lasts until this block ends. The new
        // text must therefore not have touched the target file before the rename.
        Engine::FileIO::ScopedWriteFailure fail(Engine::WriteStage::Rename, "test_map");
        EXPECT_FALSE(editor->Save());
    }
    EXPECT_EQ(ReadAll(GenerateMap::GroundPath("test_map")), "old");
}

// Only objects exactly two levels below the map root are written. The children added here sit at
// that level, above it and below it, to pin down both limits.
TEST_F(GenerateMapTest, ObjectFileHoldsTheObjectsOfTheCategoryGroups) {
    Engine::GameObject* root = Engine::GameObject::Create("Map");
    editor->trContainMap = root->transform();
    Engine::GameObject* towers = Engine::GameObject::Create("Towers", root->transform());
    // The name is cut at the bracket and the space before it stays, so this one is stored as
    // "Tower1 ". Readers have to allow for that space.
    Engine::GameObject* t = Engine::GameObject::Create("Tower1 (3)", towers->transform());
    t->transform()->SetPosition({4, 0, -2});
    t->transform()->SetEulerAngles({0, 90, 0});
    t->transform()->SetLocalScale({2, 2, 2});
    Engine::GameObject::Create("Car1", root->transform());                            // not in a group
    Engine::GameObject::Create("tree_01", t->transform());                            // deeper
    Engine::GameObject::Create("Box1", Engine::GameObject::Create("Other", root->transform())->transform());
    ASSERT_TRUE(editor->SaveMapObject());
    GenerateMap::MapObjectData data;
    std::vector<CityMapFile::BadElement> bad;
    std::string error;
    ASSERT_TRUE(CityMapFile::ReadObjects(ReadAll(GenerateMap::ObjectPath("test_map")), data, bad, error));
    ASSERT_EQ(data.elements.size(), 2u);
    EXPECT_EQ(data.elements[0].prefabName, "Tower1 ");
    // The pose is compared within a tolerance, since angles pass through a rotation and text on
    // their way back.
    EXPECT_NEAR(data.elements[0].pos.x, 4, 1e-5);
    EXPECT_NEAR(data.elements[0].rot.y, 90, 1e-3);
    EXPECT_EQ(data.elements[0].scale, glm::vec3(2));
    EXPECT_EQ(data.elements[1].prefabName, "Box1");

    // A name that is no template stops the write, so the city's placement never meets it.
    Engine::GameObject::Create("Spaceship", towers->transform());
    Engine::LogCapture log;
    EXPECT_FALSE(editor->SaveMapObject());
    EXPECT_TRUE(log.Contains("\"Spaceship\""));
    // Reads the file again after the refused save: the two elements written before are still
    // there, so one bad name does not leave a partial file.
    EXPECT_TRUE(CityMapFile::ReadObjects(ReadAll(GenerateMap::ObjectPath("test_map")), data, bad, error));
    EXPECT_EQ(data.elements.size(), 2u);
}

// Objects arranged in the category groups, saved, loaded back into a fresh scene and saved
// again: the same templates at the same poses and scales, still after frames have run.
TEST_F(GenerateMapTest, LoadedObjectsSaveAgainAsTheyWere) {
    // The set includes a numbered copy, a rotation about all three axes, a negative angle and
    // uneven scales, so that a lost suffix, axis, sign or scale component shows up.
    struct Placed {
        const char* group;
        const char* name;
        glm::vec3 pos, euler, scale;
    } placed[] = {
        {"Towers", "Tower1", {4, 0, -2}, {0, 90, 0}, {2, 2, 2}},
        {"Towers", "Shop2 (3)", {-12, 0, 6}, {0, -45, 0}, {1, 1, 1}},
        {"Vehicles", "Car2", {-10, 0.5f, 7}, {10, 45, 5}, {1, 1, 1}},
        {"Trees", "tree_03", {0, 0, 20}, {0, -30, 0}, {1, 1.5f, 1}},
        {"Others", "Fence", {3, 0, 3}, {0, 180, 0}, {1, 1, 0.5f}},
    };
    Engine::GameObject* root = Engine::GameObject::Create("Map");
    editor->trContainMap = root->transform();
    for (const Placed& p : placed) {
        // An existing group is reused, so both towers share one. Groups and children are created
        // in table order, which makes the order in the file match the table.
        Engine::Transform* group = root->transform()->Find(p.group);
        if (!group) group = Engine::GameObject::Create(p.group, root->transform())->transform();
        Engine::Transform* t = Engine::GameObject::Create(p.name, group)->transform();
        t->SetPosition(p.pos);
        t->SetEulerAngles(p.euler);
        t->SetLocalScale(p.scale);
    }
    ASSERT_TRUE(editor->SaveMapObject());
    GenerateMap::MapObjectData saved, again;
    std::vector<CityMapFile::BadElement> bad;
    std::string error;
    ASSERT_TRUE(CityMapFile::ReadObjects(ReadAll(GenerateMap::ObjectPath("test_map")), saved, bad, error));

    // A fresh scene whose own group stays as it is.
    Engine::Object::DestroyImmediate(root);
    // The box here was placed by hand, not loaded, so it has to survive the load and appear in the
    // next save.
    Engine::GameObject* scene = Engine::GameObject::Create("ContainMap");
    Engine::GameObject* towers = Engine::GameObject::Create("Towers", scene->transform());
    Engine::GameObject::Create("Box1", towers->transform());
    editor->trContainMap = scene->transform();
    ASSERT_TRUE(editor->LoadMapObject());
    Engine::Transform* loaded = scene->transform()->Find(GenerateMap::kLoadedGroup);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->childCount(), int(std::size(placed)));
    // "Shop2 (3)" was saved as "Shop2 " and comes back as the template's own name.
    EXPECT_EQ(loaded->GetChild(1)->name(), "Shop2");
    // One second of simulated time. Anything in the loaded objects that falls, drifts or moves by
    // itself would change the poses saved next.
    for (int i = 0; i < 60; ++i) Engine::Runtime::Get().Step(1.0 / 60);
    ASSERT_TRUE(editor->SaveMapObject());
    ASSERT_TRUE(CityMapFile::ReadObjects(ReadAll(GenerateMap::ObjectPath("test_map")), again, bad, error));
    // The extra element is the box. Its group was created before the loaded one, so it comes first
    // and each saved element i reappears at i + 1.
    ASSERT_EQ(again.elements.size(), saved.elements.size() + 1);
    EXPECT_EQ(again.elements[0].prefabName, "Box1");
    for (size_t i = 0; i < saved.elements.size(); ++i) {
        const auto &a = saved.elements[i], &b = again.elements[i + 1];
        SCOPED_TRACE(a.prefabName);
        // Both names go through TemplateName because the first file holds "Shop2 " with its space
        // and the second holds "Shop2".
        EXPECT_EQ(GenerateMap::TemplateName(b.prefabName), GenerateMap::TemplateName(a.prefabName));
        EXPECT_LT(glm::length(b.pos - a.pos), 1e-4f);
        EXPECT_LT(glm::length(b.scale - a.scale), 1e-5f);
        // Different Euler angles can describe one rotation, so the angles are not compared
        // directly. For unit quaternions a dot product near 1 means the same rotation, and abs is
        // needed because q and -q are equal as rotations.
        const float dot = std::abs(glm::dot(Engine::Transform::FromEuler(a.rot), Engine::Transform::FromEuler(b.rot)));
        EXPECT_GT(dot, 1 - 1e-5f);
    }

    // Loading again replaces the group rather than adding a second one.
    ASSERT_TRUE(editor->LoadMapObject());
    int groups = 0;
    // Each comparison adds 1 or 0, so the sum is the number of groups with the loaded name.
    for (Engine::Transform* c : scene->transform()->children()) groups += c->name() == GenerateMap::kLoadedGroup;
    EXPECT_EQ(groups, 1);
}

// A good file is loaded first so that there is something to lose. Each failing load must then
// leave that very group in place.
TEST_F(GenerateMapTest, AnObjectFileThatDoesNotLoadChangesNothing) {
    Engine::GameObject* scene = Engine::GameObject::Create("ContainMap");
    editor->trContainMap = scene->transform();
    const std::string good =
        R"({"elements":[{"pos":{"x":1,"y":0,"z":2},"rot":{"x":0,"y":0,"z":0},"scale":{"x":1,"y":1,"z":1},"prefabName":"Box1"}]})";
    std::ofstream(GenerateMap::ObjectPath("test_map")) << good;
    ASSERT_TRUE(editor->LoadMapObject());
    Engine::Transform* loaded = scene->transform()->Find(GenerateMap::kLoadedGroup);
    ASSERT_NE(loaded, nullptr);

    // The last case has a valid first element and an unknown second one: nothing of it may be
    // placed, so the whole file has to be checked before the scene changes. Messages count
    // elements from 0.
    struct Case {
        const char* text;  // null: no file
        const char* message;
    } cases[] = {
        {nullptr, "no objects loaded"},
        {"{ broken", "not valid JSON"},
        {R"({"elements":[{"pos":"here","rot":{"x":0,"y":0,"z":0},"scale":{"x":1,"y":1,"z":1},"prefabName":"Car1"}]})",
         "element 0 (\"Car1\")"},
        {R"({"elements":[{"pos":{"x":0,"y":0,"z":0},"rot":{"x":0,"y":0,"z":0},"scale":{"x":1,"y":1,"z":1},"prefabName":"Box1"},
                         {"pos":{"x":0,"y":0,"z":0},"rot":{"x":0,"y":0,"z":0},"scale":{"x":1,"y":1,"z":1},"prefabName":"Spaceship"}]})",
         "element 1 (\"Spaceship\"): not a template name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        // Removed before each case, so the null case really finds no file.
        fs::remove(GenerateMap::ObjectPath("test_map"));
        if (c.text) std::ofstream(GenerateMap::ObjectPath("test_map")) << c.text;
        // A new capture for each case, so a message logged by an earlier one cannot satisfy the
        // check.
        Engine::LogCapture log;
        EXPECT_FALSE(editor->LoadMapObject());
        EXPECT_TRUE(log.Contains(c.message));
        ASSERT_EQ(scene->transform()->childCount(), 1);
        // Compares the pointer, not the name: a group that was destroyed and rebuilt with equal
        // contents would fail here.
        EXPECT_EQ(scene->transform()->GetChild(0), loaded);
        ASSERT_EQ(loaded->childCount(), 1);
        EXPECT_EQ(loaded->GetChild(0)->name(), "Box1");
    }
    // Loading applies the name check as well, not just saving.
    editor->fileName = "../escape";
    EXPECT_FALSE(editor->LoadMapObject());
    EXPECT_EQ(loaded->childCount(), 1);
}

} // namespace

#include "Engine/Input/Input.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Button.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/ShellFixture.h"

namespace {

class CityMapEditorSceneTest : public ShellFixture {};

// The editing scene as an author uses it: an area stroke with the pointer on the ground, then
// the Save button: the ground file holds exactly the painted cells.
TEST_F(CityMapEditorSceneTest, AnAreaStrokeAndSaveWriteThePaintedCells) {
    // Set before the scene loads, since the editor takes its file name from here. It is static, so
    // it is cleared further down to keep it from later tests.
    GenerateMap::commandLineFileName = "e2e_map";
    ASSERT_TRUE(Engine::SceneManager::LoadScene("CityMapEditor"));
    for (int i = 0; i < 4; ++i) Step();
    GenerateMap* editor = Engine::GameObject::FindObjectOfType<GenerateMap>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->fileName, "e2e_map");
    const std::string savedRoot = Engine::Resources::root();
    const std::string root = dataDir_ + "/resources";
    // Switched only after the scene has loaded: the scene still comes from the normal resources,
    // while the save goes into the test's data folder.
    Engine::Resources::SetRoot(root);

    Engine::Transform* canvas = Engine::GameObject::Find("Canvas") ? Engine::GameObject::Find("Canvas")->transform() : nullptr;
    ASSERT_NE(canvas, nullptr);
    // Calls the button's handler directly, without a pointer event. A failed ASSERT in here leaves
    // only the lambda, so the test itself would go on.
    auto click = [&](const char* name) {
        Engine::Transform* t = TransformUltil::FindTransformRecursive(canvas, name);
        ASSERT_NE(t, nullptr) << name;
        t->gameObject()->GetComponent<Engine::Button>()->onClick();
    };
    // Chooses area mode and block 9 before the drag. No button picks the kind of change, so the
    // test also relies on the scene starting in Add.
    click("bt_area");
    click("bt_id_9");
    Engine::Camera* cam = editor->maincam;
    // Turns a world point into screen coordinates through the editor's own camera, so the result
    // does not depend on the view. The step after each event gives it a frame of its own.
    auto pointer = [&](Engine::InputEvent::Kind kind, glm::vec3 world) {
        const glm::vec3 s = cam->WorldToScreenPoint(world);
        Engine::InputEvent e;
        e.kind = kind;
        e.position = {s.x, s.y};
        Engine::Input::QueueEvent(e);
        Step();
    };
    // The coordinates lie slightly off whole numbers: 2.1 and 3.2 count as 2 and 3, while 5.9 and
    // 5.8 both count as 6. Without the far ends that leaves 4 by 3 = 12 cells.
    pointer(Engine::InputEvent::Kind::PointerDown, {2.1f, 0, 3.2f});
    pointer(Engine::InputEvent::Kind::PointerMove, {5.9f, 0, 5.8f});
    pointer(Engine::InputEvent::Kind::PointerUp, {5.9f, 0, 5.8f});
    click("bt_save");
    // Global state is put back before the assertions below, because a fatal one would return at
    // once and skip it.
    Engine::Resources::SetRoot(savedRoot);
    GenerateMap::commandLineFileName.clear();

    GenerateMap::MapGroundData data;
    std::string error;
    ASSERT_TRUE(CityMapFile::ReadGround(ReadAll(root + "/MapDataGround/e2e_map.txt"), data, error)) << error;
    // Corners (2, 0, 3) and (6, 0, 6): x 2..5, z 3..5 of layer 0.
    ASSERT_EQ(data.dataMaps.size(), 12u);
    for (const auto& b : data.dataMaps) {
        EXPECT_TRUE(b.x >= 2 && b.x <= 5 && b.y == 0 && b.z >= 3 && b.z <= 5 && b.id == 9)
            << b.x << "," << b.y << "," << b.z << " " << b.id;
    }
}

} // namespace
