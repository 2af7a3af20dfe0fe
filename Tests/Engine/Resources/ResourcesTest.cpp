/*
 * Runs the resource loader, the template and scene files and the scene manager against files
 * written to a temporary folder. Each test writes its files under the root set by the fixture,
 * loads them by a path without extension and checks the objects or the logged error. Runtime,
 * resource root, cache and component registry are process-wide, so they are put back after use.
 * Where an error is expected, its echo to stderr is switched off while LogCapture still records
 * it. Frames advance only through Runtime::Step, which makes the asynchronous tests repeatable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Resources/FieldVisitor.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TextAsset.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A resources folder of its own for each test.
class ResourcesTest : public ::testing::Test {
protected:
    // The folder name contains the test's name, so different tests do not share files. Leftovers
    // of an aborted run are deleted first. The cache is emptied after the root changes, because an
    // object loaded earlier under the same path would otherwise be returned in place of the new
    // file.
    void SetUp() override {
        Runtime::Get().Reset();
        previousRoot = Resources::root();
        dir = fs::temp_directory_path() /
              ("res-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Resources::SetRoot(dir.string());
        Resources::UnloadAll();
    }
    // Scene objects go first, so they are gone before the resources they may hold are unloaded.
    void TearDown() override {
        Runtime::Get().Reset();
        Resources::UnloadAll();
        Resources::SetRoot(previousRoot);
        fs::remove_all(dir);
    }
    // The stream is a temporary, so it is closed and the text is on disk when this returns and a
    // load can follow at once.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }
    fs::path dir;
    std::string previousRoot;
};

TEST_F(ResourcesTest, OnePathOneObjectAndNothingForAMissingPath) {
    Write("Data/dataWeapon.csv", "id,name\n1,Gun\n");
    auto a = Resources::Load<TextAsset>("Data/dataWeapon");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text, "id,name\n1,Gun\n");
    EXPECT_EQ(a->name, "dataWeapon");
    // The second load must return the same object and not an equal copy.
    EXPECT_EQ(Resources::Load<TextAsset>("Data/dataWeapon"), a);
    EXPECT_EQ(Resources::PathOf(a.get()), "Data/dataWeapon");
    EXPECT_EQ(Resources::Load<TextAsset>("Data/missing"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("../outside"), nullptr);
    // The explicit length of 24 keeps the zero byte and the ".png" behind it. Without it the
    // string would end after ".csv".
    EXPECT_EQ(Resources::Load<TextAsset>(std::string("Data/dataWeapon.csv\0.png", 24)), nullptr);
    EXPECT_EQ(Resources::Load<GameObject>("Data/dataWeapon"), nullptr) << "no template file for that path";

    // A type that no loader knows gives null and a log entry, even though a file exists at the
    // path.
    struct Unloadable {};
    LogCapture capture;
    Debug::SetEchoToStderr(false);
    EXPECT_EQ(Resources::Load<Unloadable>("Data/dataWeapon"), nullptr);
    Debug::SetEchoToStderr(true);
    EXPECT_TRUE(capture.Contains("no loader"));

    Write("Data/b.txt", "b");
    Write("Data/a.json", "{}");
    const auto all = Resources::LoadAll<TextAsset>("Data");
    ASSERT_EQ(all.size(), 3u);
    // The results are sorted by name: a.json comes first although it was written last.
    EXPECT_EQ(all[0]->name, "a");
}

TEST_F(ResourcesTest, BrokenTemplateIsRejectedWithItsFileInTheLog) {
    Write("UI/Broken.json", R"({"name": "Broken", "components": [{"type": "NoSuchThing"}]})");
    LogCapture capture;
    Debug::SetEchoToStderr(false);
    EXPECT_EQ(Resources::Load<GameObject>("UI/Broken"), nullptr);
    Debug::SetEchoToStderr(true);
    EXPECT_TRUE(capture.Contains("Broken.json"));
    EXPECT_TRUE(capture.Contains("NoSuchThing"));
}

class Loader : public Behaviour {
public:
    std::shared_ptr<TextAsset> loaded;
    // Stays -1 until the coroutine has finished, so it cannot be mistaken for a frame number.
    long long doneFrame = -1;
};

// The path is taken by value, so the coroutine keeps its own string and not a reference to the
// caller's temporary. The code after co_await runs in a later frame, so self must still be alive
// then.
Routine ieLoad(Loader* self, std::string path) {
    auto request = Resources::LoadAsync<TextAsset>(path);
    co_await request;
    self->loaded = request->asset();
    self->doneFrame = Time::frameCount();
}

TEST_F(ResourcesTest, AsynchronousLoadCompletesInALaterFrame) {
    Write("Others/Note.txt", "hello");
    auto* l = GameObject::Create("L")->AddComponent<Loader>();
    Runtime::Get().Step(0.02);
    l->StartCoroutine(ieLoad(l, "Others/Note"));
    // StartCoroutine has returned, yet the result is not there: the request needs a frame even for
    // a small local file.
    EXPECT_EQ(l->loaded, nullptr);
    Runtime::Get().Step(0.02);
    // The first Step was frame 1. The request finishes in frame 2, and the waiting routine resumes
    // in that same frame.
    EXPECT_EQ(l->doneFrame, 2) << "polled once per frame, before routines resume";
    ASSERT_NE(l->loaded, nullptr);
    EXPECT_EQ(l->loaded->text, "hello");

    auto missing = Resources::LoadAsync<TextAsset>("Others/None");
    EXPECT_FALSE(missing->isDone());
    Runtime::Get().Step(0.02);
    EXPECT_TRUE(missing->isDone());
    // A missing file still completes the request, with a null asset, so a waiting coroutine is not
    // left hanging.
    EXPECT_EQ(missing->asset(), nullptr);
}

TEST_F(ResourcesTest, SceneLoadKeepsPersistentObjects) {
    Write("Scenes/Home.json", R"({"objects": [{"name": "Canvas", "children": [{"name": "bt_play"}]}, {"name": "Camera"}]})");
    // A scene file may be an object with an "objects" list or, as here, the bare list.
    Write("Scenes/Other.json", R"([{"name": "Ground"}])");
    GameObject* keeper = GameObject::Create("GameMgr");
    Object::DontDestroyOnLoad(keeper);
    GameObject* temp = GameObject::Create("Temp");
    // The reference can tell that the object is gone, where the raw pointer would dangle after the
    // load.
    ObjectRef<GameObject> tempRef(temp);

    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Home");
    // Called outside a frame, LoadScene has already replaced the old objects when it returns.
    EXPECT_FALSE(tempRef.IsAlive());
    EXPECT_NE(GameObject::Find("Canvas/bt_play"), nullptr);
    EXPECT_EQ(GameObject::Find("GameMgr"), keeper);

    // Inside a frame the load waits for the frame's end.
    auto op = SceneManager::LoadSceneAsync("Other");
    Runtime::Get().Step(0.02);
    Runtime::Get().Step(0.02);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(GameObject::Find("Canvas"), nullptr);
    EXPECT_NE(GameObject::Find("Ground"), nullptr);
    EXPECT_EQ(GameObject::Find("GameMgr"), keeper);

    LogCapture capture;
    Debug::SetEchoToStderr(false);
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    Debug::SetEchoToStderr(true);
    EXPECT_TRUE(capture.Contains("Nowhere"));
    // A failed load leaves the current scene in place.
    EXPECT_NE(GameObject::Find("Ground"), nullptr);
}

TEST_F(ResourcesTest, TemplatesBuildOnOtherTemplates) {
    Write("UI/Button.json", R"({"name": "Button", "layer": 5, "children": [{"name": "txt_label"}]})");
    // An entry with "template" starts from the named template; its own fields then replace the
    // base values and its children are added to the base's. So bt_close keeps layer 5 and
    // txt_label, and gains a position and img_icon.
    Write("UI/Popup.json", R"({"name": "Popup", "children": [
        {"template": "UI/Button", "name": "bt_close", "position": [1, 2, 0], "children": [{"name": "img_icon"}]},
        {"template": "UI/Button", "name": "bt_home", "active": false}]})");
    Write("UI/Loop.json", R"({"name": "Loop", "children": [{"template": "UI/Loop"}]})");
    auto popup = Resources::Load<GameObject>("UI/Popup");
    ASSERT_NE(popup, nullptr);
    GameObject* go = Object::Instantiate(popup);
    Transform* close = go->transform()->Find("bt_close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->gameObject()->layer(), 5);
    EXPECT_EQ(close->localPosition(), glm::vec3(1, 2, 0));
    EXPECT_NE(close->Find("txt_label"), nullptr);
    EXPECT_NE(close->Find("img_icon"), nullptr);
    EXPECT_FALSE(go->transform()->Find("bt_home")->gameObject()->activeSelf());
    // The additions went into a copy; the cached base still has its single child.
    EXPECT_EQ(Resources::Load<GameObject>("UI/Button")->transform()->childCount(), 1) << "the base is not changed";

    LogCapture capture;
    Debug::SetEchoToStderr(false);
    // A template that contains itself would expand without end, so it is refused with a message.
    EXPECT_EQ(Resources::Load<GameObject>("UI/Loop"), nullptr);
    Debug::SetEchoToStderr(true);
    EXPECT_TRUE(capture.Contains("includes itself"));
}

// Records during Awake whether its camera reference was already filled in and the camera already
// belonged to a scene.
class Linker : public Behaviour {
public:
    GameObject* camera = nullptr;
    Transform* button = nullptr;
    std::string seenAtAwake;
    void Awake() override { seenAtAwake = camera && camera->scene() ? camera->name() : "missing"; }
    // The names given here are the keys accepted in the file. A path in the text becomes a
    // GameObject or Transform pointer according to the type of the member.
    void VisitFields(FieldVisitor& v) override {
        v.Field("camera", camera);
        v.Field("button", button);
    }
};

TEST_F(ResourcesTest, SceneObjectsReachEachOtherAndAllExistBeforeTheFirstCreationStep) {
    // Must come before the load, because the files name the component by this string.
    ComponentRegistry::Register<Linker>("Linker");
    // GameMgr comes first but refers to objects listed after it, so references can only be
    // resolved once the whole scene has been built. A leading "/" starts at the scene's roots, and
    // ".." from a root object reaches its fellow roots.
    Write("Scenes/Main.json", R"({"objects": [
        {"name": "GameMgr", "components": [{"type": "Linker", "camera": "/Main Camera", "button": "../Canvas/bt_play"}]},
        {"name": "Main Camera"},
        {"name": "Canvas", "children": [{"name": "bt_play"}]}]})");
    Write("Scenes/Broken.json", R"({"objects": [{"name": "GameMgr", "components": [{"type": "Linker", "camera": "/Nobody"}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    auto* linker = GameObject::Find("GameMgr")->GetComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    EXPECT_EQ(linker->camera, GameObject::Find("Main Camera"));
    EXPECT_EQ(linker->button, GameObject::Find("Canvas/bt_play")->transform());
    EXPECT_EQ(linker->seenAtAwake, "Main Camera");

    LogCapture capture;
    Debug::SetEchoToStderr(false);
    // One reference that cannot be resolved rejects the whole scene, and the log names the field.
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    Debug::SetEchoToStderr(true);
    EXPECT_TRUE(capture.Contains("field 'camera'"));
    ComponentRegistry::Unregister("Linker");
}

} // namespace
