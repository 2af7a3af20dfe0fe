#include <gtest/gtest.h>

#include <thread>

#include "Engine/Core/Debug.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {

// Every destruction makes and destroys the next link, for as long as `g_chainOn` holds.
bool g_chainOn = false;
int g_linksDestroyed = 0;

class Link : public Behaviour {
public:
    void OnDestroy() override {
        ++g_linksDestroyed;
        if (!g_chainOn) return;
        GameObject* next = GameObject::Create("link");
        next->AddComponent<Link>();
        Object::Destroy(next);
    }
};

class Plain : public Behaviour {
public:
    void Update() override {}
};

// True when code outside the runtime could call the base version of a per-frame step.
template <class T>
concept CallsBaseUpdate = requires(T& t) { t.Behaviour::Update(); };
template <class T>
concept CallsBaseLateUpdate = requires(T& t) { t.Behaviour::LateUpdate(); };
template <class T>
concept CallsBaseFixedUpdate = requires(T& t) { t.Behaviour::FixedUpdate(); };

class RuntimeChecksTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Get().Reset(); }
    void TearDown() override {
        g_chainOn = false;
        Runtime::Get().Reset();
    }
};

// An override that called the base step would leave dispatch; the base steps cannot be named.
static_assert(!CallsBaseUpdate<Plain> && !CallsBaseLateUpdate<Plain> && !CallsBaseFixedUpdate<Plain>);

TEST_F(RuntimeChecksTest, EndlessDestructionChainIsCutEachFrameAndReportedOnce) {
    LogCapture log;
    g_chainOn = true;
    g_linksDestroyed = 0;
    GameObject* first = GameObject::Create("link");
    first->AddComponent<Link>();
    Object::Destroy(first);
    for (int frame = 0; frame < 3; ++frame) Runtime::Get().Step(0.02);
    // 64 rounds a frame, each destroying one link; the frame ends.
    EXPECT_EQ(g_linksDestroyed, 3 * 64);
    EXPECT_EQ(log.Count("still due after 64 rounds"), 1);
    EXPECT_TRUE(log.Contains("'link'"));
    // Once the chain stops, the last link goes and a later cut is reported again.
    g_chainOn = false;
    Runtime::Get().Step(0.02);
    EXPECT_EQ(g_linksDestroyed, 3 * 64 + 1);
    g_chainOn = true;
    GameObject* again = GameObject::Create("link");
    again->AddComponent<Link>();
    Object::Destroy(again);
    Runtime::Get().Step(0.02);
    EXPECT_EQ(log.Count("still due after 64 rounds"), 2);
}

TEST_F(RuntimeChecksTest, BrokenContractsAreRefusedWithAMessage) {
    LogCapture log;
    // A component for an object already destroyed.
    GameObject* go = GameObject::Create("Gone");
    ObjectRef<GameObject> ref(go);
    Object::Destroy(go);
    EXPECT_EQ(go->AddComponent<Plain>(), nullptr);
    EXPECT_TRUE(log.Contains("AddComponent: 'Gone' is destroyed"));
    Runtime::Get().Step(0.02);
    EXPECT_FALSE(ref.IsAlive());

    // The scene changed from a worker thread.
    GameObject* made = reinterpret_cast<GameObject*>(1);
    std::thread worker([&] { made = GameObject::Create("FromWorker"); });
    worker.join();
    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(log.Contains("'FromWorker' made off the main thread"));

    // A negative size.
    Texture2D texture(4, 2);
    EXPECT_FALSE(texture.Reinitialize(-1, 3));
    EXPECT_EQ(texture.width(), 4);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_TRUE(log.Contains("negative size -1 x 3"));
}

} // namespace
