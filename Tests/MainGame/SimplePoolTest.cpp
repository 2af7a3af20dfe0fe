/*
 * Checks a pool that hands out copies of a template and takes them back for reuse. Most tests
 * spawn from a template that SetUp builds anew, return some copies, then look at which object the
 * next spawn gives. The running number in a copy's name tells a new copy from a reused one, and
 * the counters on it tell how often the engine's callbacks ran. Pools are reached through static
 * calls and keyed by template, so a test sees its pool through FindPool. Destroyed objects go away
 * only when the runtime steps, so tests that depend on this call Step first.
 */
#include <memory>
#include <string>

#include "Engine/Core/Debug.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "Tests/MainGame/WorldFixture.h"

namespace {

using Engine::GameObject;

// The counts belong to one copy and survive its stay in the pool. A reused copy therefore still
// shows one Awake while its OnEnable count has grown.
class Counter : public Engine::Behaviour {
public:
    int awakes = 0, enables = 0, disables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class SimplePoolTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        prefab = GameObject::CreateTemplate("Bullet");
        prefab->AddComponent<Counter>();
    }
    // Dereferences the pool without a check, so call it only after a Spawn or Preload has made one
    // for this template.
    size_t Stacked() const { return SimplePool::FindPool(prefab.get())->inactive.size(); }
    std::shared_ptr<GameObject> prefab;
    // glm takes w first, so this is the identity rotation.
    const glm::quat id{1, 0, 0, 0};
};

TEST_F(SimplePoolTest, NewInstancesCarryRunningNumbers) {
    GameObject* a = SimplePool::Spawn(prefab, {1, 0, 0}, id);
    GameObject* b = SimplePool::Spawn(prefab, {2, 0, 0}, id);
    EXPECT_EQ(a->name(), "Bullet (1)");
    EXPECT_EQ(b->name(), "Bullet (2)");
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->GetComponent<Counter>()->awakes, 1);
    // Both copies are still handed out, so the stack is empty here; the 50 is room reserved when
    // the pool was made.
    EXPECT_EQ(SimplePool::FindPool(prefab.get())->inactive.capacity(), 50u);
}

TEST_F(SimplePoolTest, LastReturnedIsReusedAtTheNewPlace) {
    GameObject* a = SimplePool::Spawn(prefab, {1, 0, 0}, id);
    GameObject* b = SimplePool::Spawn(prefab, {2, 0, 0}, id);
    SimplePool::Despawn(a);
    SimplePool::Despawn(b);
    EXPECT_FALSE(b->activeSelf());
    const glm::quat turned = Engine::Transform::FromEuler({0, 0, 90});
    // The stack holds a, then b on top, so this spawn takes b.
    GameObject* c = SimplePool::Spawn(prefab, {5, 6, 7}, turned);
    EXPECT_EQ(c, b);
    EXPECT_EQ(c->name(), "Bullet (2)");
    EXPECT_EQ(c->transform()->position(), glm::vec3(5, 6, 7));
    EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(c->GetComponent<Counter>()->awakes, 1);
    // One enable came from the first spawn and one from the reuse; the Despawn between them
    // switched the object off.
    EXPECT_EQ(c->GetComponent<Counter>()->enables, 2);
    // The stack now holds only a. Once that is gone the next spawn has to create, and it gets
    // number 3 because reuse does not use up numbers.
    EXPECT_EQ(SimplePool::Spawn(prefab, {}, id), a);
    EXPECT_EQ(SimplePool::Spawn(prefab, {}, id)->name(), "Bullet (3)");
}

TEST_F(SimplePoolTest, ReturnsAreNeverStackedTwice) {
    GameObject* a = SimplePool::Spawn(prefab, {}, id);
    SimplePool::Despawn(a);
    SimplePool::Despawn(a);
    EXPECT_EQ(Stacked(), 1u);
    SimplePool::Despawn(a, true);  // forced on an object already in its pool
    EXPECT_EQ(Stacked(), 1u);
    GameObject* x = SimplePool::Spawn(prefab, {}, id);
    // The stack held one entry and x took it, so y has to be a new copy. A second entry for a
    // would give the same object to two callers.
    GameObject* y = SimplePool::Spawn(prefab, {}, id);
    EXPECT_EQ(x, a);
    EXPECT_NE(y, a) << "an object is never handed out twice";
}

TEST_F(SimplePoolTest, ForcedReturnOfAnInactiveHandedOutObjectStacksIt) {
    GameObject* a = SimplePool::Spawn(prefab, {}, id);
    // Switched off by hand, the object is inactive but not on the stack. Only the forced flag
    // makes Despawn take it back in this state.
    a->SetActive(false);
    SimplePool::Despawn(a);
    EXPECT_EQ(Stacked(), 0u) << "inactive and not forced: ignored";
    SimplePool::Despawn(a, true);
    EXPECT_EQ(Stacked(), 1u);
}

TEST_F(SimplePoolTest, DestroyedEntriesAreSkipped) {
    GameObject* a = SimplePool::Spawn(prefab, {}, id);
    GameObject* b = SimplePool::Spawn(prefab, {}, id);
    SimplePool::Despawn(a);
    SimplePool::Despawn(b);
    Engine::Object::Destroy(b);
    // Destroy is carried out by the step. It leaves a dead entry for b on top of the stack, which
    // the next spawn has to pass over to reach a.
    Engine::Runtime::Get().Step(0.1);
    EXPECT_EQ(SimplePool::Spawn(prefab, {}, id), a);
    GameObject* c = SimplePool::Spawn(prefab, {}, id);
    // Numbers of destroyed copies are not given out again, so the third copy made is number 3 even
    // though only one other is left.
    EXPECT_EQ(c->name(), "Bullet (3)");
}

TEST_F(SimplePoolTest, LastActiveIsClearedByAnyReturn) {
    EXPECT_EQ(SimplePool::GetLastActiveobj(prefab), nullptr) << "no pool yet";
    GameObject* a = SimplePool::Spawn(prefab, {}, id);
    GameObject* b = SimplePool::Spawn(prefab, {}, id);
    EXPECT_EQ(SimplePool::GetLastActiveobj(prefab), b);
    SimplePool::Despawn(a);
    // The last active object was b, which is still out, yet returning a clears the record all the
    // same.
    EXPECT_EQ(SimplePool::GetLastActiveobj(prefab), nullptr);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(SimplePool::Spawn(prefab, {}, id), a);
    EXPECT_EQ(SimplePool::GetLastActiveobj(prefab), a);
}

TEST_F(SimplePoolTest, ObjectFromNoPoolIsDestroyedWithALogLine) {
    Engine::LogCapture log;
    GameObject* loose = GameObject::Create("Loose");
    // The reference can be asked whether its object still lives, which the raw pointer cannot once
    // the object is destroyed.
    Engine::ObjectRef<GameObject> ref(loose);
    SimplePool::Despawn(loose);
    EXPECT_TRUE(log.Contains("Object 'Loose' wasn't spawned from a pool. Destroying it instead."));
    Engine::Runtime::Get().Step(0.1);
    EXPECT_FALSE(ref.IsAlive());
}

TEST_F(SimplePoolTest, ANewTemplateNeverGetsAGoneTemplatesInstances) {
    GameObject* old = SimplePool::Spawn(prefab, {}, id);
    SimplePool::Despawn(old);
    // Kept only as a lookup key. It dangles after the reset below and must not be dereferenced.
    const GameObject* oldAddress = prefab.get();
    prefab.reset();
    EXPECT_EQ(SimplePool::FindPool(oldAddress), nullptr);
    // Whatever address the next template gets, it starts a pool of its own.
    auto next = GameObject::CreateTemplate("Shell");
    GameObject* fresh = SimplePool::Spawn(next, {}, id);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->name(), "Shell (1)");
    SimplePool::Despawn(old, true);  // the old instance still returns safely to its own pool
    // A new number shows that old did not land on the new template's stack, although it was
    // returned just before.
    EXPECT_EQ(SimplePool::Spawn(next, {}, id)->name(), "Shell (2)");
}

TEST_F(SimplePoolTest, PreloadLeavesInstancesWaiting) {
    SimplePool::Preload(prefab.get(), 3);
    EXPECT_EQ(Stacked(), 3u);
    EXPECT_EQ(SimplePool::GetLastActiveobj(prefab), nullptr);
    // returned in spawn order, so the last one made comes back first
    EXPECT_EQ(SimplePool::Spawn(prefab, {}, id)->name(), "Bullet (3)");
}

// The source here is an active object in the world, not a template. Its copy must still wake and
// be enabled exactly once and end up at the requested place.
TEST_F(SimplePoolTest, ActiveTemplateCopyRunsCreationBeforeItIsPlaced) {
    GameObject* live = GameObject::Create("Player");
    live->AddComponent<Counter>();
    GameObject* copy = SimplePool::Spawn(live, {0, 1, 0}, id);
    EXPECT_EQ(copy->name(), "Player (1)");
    EXPECT_EQ(copy->GetComponent<Counter>()->awakes, 1);
    EXPECT_EQ(copy->GetComponent<Counter>()->enables, 1);
    EXPECT_EQ(copy->transform()->position(), glm::vec3(0, 1, 0));
}

} // namespace
