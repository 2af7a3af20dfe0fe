/*
 * Checks small helper components by letting time pass and looking at whether an object is active,
 * where it stands or whether its pool has it back. Timed despawning and disabling, movement,
 * one-time spawning and animation hooks are covered, followed by component registration and the
 * layer masks. An inactive object and a returned one look alike from outside, so the pool's
 * inactive list tells them apart. Time scale, the spawn flag and the ad hook are shared state,
 * which several tests put back themselves.
 */
#include <memory>

#include "Engine/Resources/ComponentRegistry.h"
#include "Engine/Scene/LayerMask.h"
#include "MainGame/Scripts/Manager/ShellComponentTypes.h"
#include "MainGame/Scripts/Anim/AnimationTriggerBaseEvent.h"
#include "MainGame/Scripts/Effect/AutoDeSpawn.h"
#include "MainGame/Scripts/Effect/AutoDisable.h"
#include "MainGame/Scripts/Effect/MovingObjectDirection.h"
#include "MainGame/Scripts/Manager/LayermaskMgr.h"
#include "MainGame/Scripts/Utils/SpawnOnceGameobject.h"
#include "Tests/MainGame/WorldFixture.h"

namespace {

using Engine::GameObject;
using Engine::Time;

class LifeCycleComponentsTest : public WorldFixture {
protected:
    // The scalar part comes first in this constructor, so this is the identity rotation.
    const glm::quat id{1, 0, 0, 0};
};

struct DelayCase {
    const char* name;
    bool ignoreTimescale;
    // At -1 the timer works normally. The row with 0.5 expects the object to stay for good, not to
    // return half of the time.
    float probalityNoDespawn;
    double timeScale;
    bool returned;  // after 1.2 s of real time with a 1 s delay
};

TEST_F(LifeCycleComponentsTest, AutoDeSpawnTable) {
    const DelayCase cases[] = {
        {"game time", false, -1, 1, true},
        {"game time paused", false, -1, 0, false},
        {"real time paused", true, -1, 0, true},
        {"never despawns", false, 0.5f, 1, false},
    };
    for (const auto& c : cases) {
        auto prefab = GameObject::CreateTemplate("Spark");
        auto* d = prefab->AddComponent<AutoDeSpawn>();
        d->timeDelay = 1;
        d->ignoreTimescale = c.ignoreTimescale;
        d->probalityNoDespawn = c.probalityNoDespawn;
        Time::SetTimeScale(c.timeScale);
        GameObject* obj = SimplePool::Spawn(prefab, {}, id);
        // The two runs bracket the 1 s delay: at 0.8 s the object must still be there, and at 1.2
        // s it must be gone in the rows that expect a return.
        Run(0.8);
        EXPECT_TRUE(obj->activeSelf()) << c.name;
        Run(0.4);
        EXPECT_EQ(!obj->activeSelf(), c.returned) << c.name;
        // Being inactive is not enough: the object must also be in the pool's list, exactly once.
        EXPECT_EQ(SimplePool::FindPool(prefab.get())->inactive.size(), c.returned ? 1u : 0u) << c.name;
        Time::SetTimeScale(1);
    }
}

// The second activation gets a full second of its own. After 0.6 + 0.6 s the first timer would
// have fired at 1.0 s, but the object is just 0.6 s into its second life; another 0.5 s takes it
// past the delay.
TEST_F(LifeCycleComponentsTest, AnEarlierReturnCancelsThePendingOne) {
    auto prefab = GameObject::CreateTemplate("Spark");
    prefab->AddComponent<AutoDeSpawn>()->timeDelay = 1;
    GameObject* obj = SimplePool::Spawn(prefab, {}, id);
    Run(0.6);
    SimplePool::Despawn(obj);
    // The pool must hand back the very same object, otherwise an old timer could not touch it and
    // the test would show nothing.
    EXPECT_EQ(SimplePool::Spawn(prefab, {}, id), obj);
    Run(0.6);
    EXPECT_TRUE(obj->activeSelf()) << "the first activation's timer was cancelled";
    Run(0.5);
    EXPECT_FALSE(obj->activeSelf());
}

TEST_F(LifeCycleComponentsTest, AutoDisableDeactivatesWithoutReturning) {
    GameObject* obj = GameObject::Create("Toast");
    auto* d = obj->AddComponent<AutoDisable>();
    d->timeDelay = 0.5f;
    d->ignoreTimescale = true;
    // The component was added to an active object, before its delay was set. Switching off and on
    // starts a fresh activation that uses the new values.
    obj->SetActive(false);
    obj->SetActive(true);
    Time::SetTimeScale(0);
    Run(0.6);
    EXPECT_FALSE(obj->activeSelf());
}

TEST_F(LifeCycleComponentsTest, MovingObjectDirectionFollowsItsUpAxis) {
    GameObject* obj = GameObject::Create("Cloud");
    obj->transform()->SetEulerAngles({0, 0, -90});  // up now points along +x
    obj->AddComponent<MovingObjectDirection>()->speed = 2;
    // A speed of 2 for one second along the turned up axis gives x = 2. The paused second
    // afterwards must add nothing, as the movement follows game time.
    Run(1);
    EXPECT_NEAR(obj->transform()->position().x, 2, 1e-3);
    EXPECT_NEAR(obj->transform()->position().y, 0, 1e-3);
    Time::SetTimeScale(0);
    Run(1);
    EXPECT_NEAR(obj->transform()->position().x, 2, 1e-3);
}

TEST_F(LifeCycleComponentsTest, SpawnOnceCreatesItsSetOncePerProcess) {
    // The flag is static and lasts for the whole process, so it is cleared before the test, in
    // case something has spawned already, and again afterwards for later tests.
    SpawnOnceGameobject::isSpawned = false;
    auto prefab = GameObject::CreateTemplate("Managers");
    prefab->transform()->SetPosition({3, 0, 0});
    GameObject::Create("a")->AddComponent<SpawnOnceGameobject>()->prefabs = {prefab};
    GameObject::Create("b")->AddComponent<SpawnOnceGameobject>()->prefabs = {prefab};
    Engine::Runtime::Get().Step(0.1);
    EXPECT_TRUE(SpawnOnceGameobject::isSpawned);
    GameObject* made = GameObject::Find("Managers(Clone)");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->position(), glm::vec3(3, 0, 0));
    // Renaming the first copy takes it out of the search, so a second find under the old name
    // could succeed only if another copy had been made.
    made->SetName("seen");
    EXPECT_EQ(GameObject::Find("Managers(Clone)"), nullptr) << "the second component made nothing";
    SpawnOnceGameobject::isSpawned = false;
}

TEST_F(LifeCycleComponentsTest, AnimationHooks) {
    auto prefab = GameObject::CreateTemplate("Fx");
    prefab->AddComponent<AnimationTriggerBaseEvent>();
    GameObject* obj = SimplePool::Spawn(prefab, {}, id);
    auto* hooks = obj->GetComponent<AnimationTriggerBaseEvent>();
    hooks->DisableSelf();
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(SimplePool::FindPool(prefab.get())->inactive.size(), 0u) << "disable is not a return";
    // Made active again first, so that the despawn acts on a live object as it would in play.
    obj->SetActive(true);
    hooks->DespawnSelf();
    EXPECT_EQ(SimplePool::FindPool(prefab.get())->inactive.size(), 1u);
    static int shown = 0;
    AnimationTriggerBaseEvent::showInter = [] { ++shown; };
    hooks->ShowInterAds();
    // The hook is static and would keep counting for later tests if it stayed set.
    AnimationTriggerBaseEvent::showInter = nullptr;
    EXPECT_EQ(shown, 1);
}

TEST_F(LifeCycleComponentsTest, TemplatesCanNameTheShellComponents) {
    ShellComponentTypes::Register();
    // Registering a second time must do no harm, and the names must still be found afterwards.
    ShellComponentTypes::Register();
    for (const char* name : {"GameMgr", "AutoDeSpawn", "AutoDisable", "DontDestroyGameobject",
                             "MovingObjectDirection", "SpawnOnceGameobject", "AnimationTriggerBaseEvent"}) {
        EXPECT_NE(Engine::ComponentRegistry::Find(name), nullptr) << name;
    }
    // Settings travel with copies of a template.
    auto prefab = GameObject::CreateTemplate("Cloud");
    prefab->AddComponent<MovingObjectDirection>()->speed = 4;
    auto* d = prefab->AddComponent<AutoDisable>();
    d->timeDelay = 2.5f;
    d->ignoreTimescale = true;
    GameObject* copy = Engine::Object::Instantiate(prefab.get());
    EXPECT_EQ(copy->GetComponent<MovingObjectDirection>()->speed, 4);
    EXPECT_EQ(copy->GetComponent<AutoDisable>()->timeDelay, 2.5f);
    EXPECT_TRUE(copy->GetComponent<AutoDisable>()->ignoreTimescale);
}

// Layers get their numbers when they are registered, so the masks are compared with numbers looked
// up by name. A layer's bit is 1 shifted by its number; layer 8, for instance, gives 256.
TEST(LayermaskMgr, LayerNamesJoinTheRuntimeTableAndMasksFollowThem) {
    using Engine::LayerMask;
    ASSERT_TRUE(LayermaskMgr::RegisterLayers());
    const int solid = LayerMask::NameToLayer("solid");
    const int human = LayerMask::NameToLayer("human");
    ASSERT_GE(solid, 8);
    ASSERT_GE(human, 8);
    EXPECT_EQ(LayermaskMgr::maskSolid(), 1u << solid);
    EXPECT_TRUE(LayerMask::Contains(LayermaskMgr::maskElement(), human));
    EXPECT_TRUE(LayerMask::Contains(LayermaskMgr::maskAnimal(), human));
    EXPECT_FALSE(LayerMask::Contains(LayermaskMgr::maskAnimal(), solid));
    EXPECT_EQ(LayermaskMgr::maskTriggerEraser(), LayermaskMgr::maskElement());
    // Counts the set bits: the element mask must join eleven different layers, so a name that
    // failed to register or shares a number would lower the total.
    EXPECT_EQ(__builtin_popcount(LayermaskMgr::maskElement()), 11);
    EXPECT_EQ(LayermaskMgr::maskDebrisAndGround(), LayermaskMgr::maskDebris() | LayerMask::GetMask({"ground"}));
    EXPECT_NE(LayerMask::NameToLayer("Default"), LayerMask::NameToLayer("corePlanet"));
}

} // namespace
