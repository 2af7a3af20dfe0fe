#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {

std::vector<std::string> g_log;

// Logs every step as "<object>.<Step>"; hooks let a case act inside a step.
class Probe : public Behaviour {
public:
    std::function<void(Probe*)> onEnable, onAwake, onDisable, onUpdate;
    void Awake() override { Log("Awake"); if (onAwake) onAwake(this); }
    void OnEnable() override { Log("OnEnable"); if (onEnable) onEnable(this); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); if (onUpdate) onUpdate(this); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); if (onDisable) onDisable(this); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* step) { g_log.push_back(name() + "." + step); }
};

class LifeCycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        g_log.clear();
    }
    void TearDown() override { Runtime::Get().Reset(); }

    // An inactive parent "P" with children "A" and "B", each with a Probe.
    GameObject* Family() {
        GameObject* p = GameObject::Create("P");
        p->SetActive(false);
        p->AddComponent<Probe>();
        GameObject::Create("A", p->transform())->AddComponent<Probe>();
        GameObject::Create("B", p->transform())->AddComponent<Probe>();
        return p;
    }
    static std::vector<std::string> Take() { return std::exchange(g_log, {}); }
};

using Steps = std::vector<std::string>;

TEST_F(LifeCycleTest, ParentFirstOnActivationChildrenFirstOnDeactivationAndDestruction) {
    GameObject* p = Family();
    EXPECT_TRUE(Take().empty()) << "nothing runs on an inactive object";

    p->SetActive(true);
    EXPECT_EQ(Take(), (Steps{"P.Awake", "P.OnEnable", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

    Runtime::Get().Step(0.02);
    EXPECT_EQ(Take(), (Steps{"P.Start", "A.Start", "B.Start", "P.Update", "A.Update", "B.Update", "P.LateUpdate",
                             "A.LateUpdate", "B.LateUpdate"}));

    p->SetActive(false);
    EXPECT_EQ(Take(), (Steps{"A.OnDisable", "B.OnDisable", "P.OnDisable"}));
    p->SetActive(true);
    EXPECT_EQ(Take(), (Steps{"P.OnEnable", "A.OnEnable", "B.OnEnable"})) << "Awake runs once";

    ObjectRef<GameObject> ref(p);
    ObjectRef<GameObject> child(p->transform()->GetChild(0)->gameObject());
    Object::Destroy(p);
    EXPECT_TRUE(ref.IsAlive()) << "destruction waits for the end of the frame";
    EXPECT_TRUE(p->IsDestroying());
    Runtime::Get().Step(0.02);
    const Steps steps = Take();
    const Steps tail(steps.end() - 6, steps.end());
    EXPECT_EQ(tail, (Steps{"A.OnDisable", "B.OnDisable", "P.OnDisable", "A.OnDestroy", "B.OnDestroy", "P.OnDestroy"}));
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_FALSE(child.IsAlive());
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifeCycleTest, ComponentOnInactiveObjectWaitsAndSeesItsSettings) {
    GameObject* go = GameObject::Create("X");
    go->SetActive(false);
    auto* probe = go->AddComponent<Probe>();
    std::string seen;
    probe->onAwake = [&](Probe*) { seen = "configured"; };
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (Steps{"X.Awake", "X.OnEnable"}));
    EXPECT_EQ(seen, "configured");

    // On an active object, creation and activation run inside AddComponent.
    GameObject::Create("Y")->AddComponent<Probe>();
    EXPECT_EQ(Take(), (Steps{"Y.Awake", "Y.OnEnable"}));
}

TEST_F(LifeCycleTest, ActivationInsideAnotherActivationAndSelfDespawn) {
    GameObject* other = GameObject::Create("O");
    other->SetActive(false);
    other->AddComponent<Probe>();

    GameObject* a = GameObject::Create("S");
    a->SetActive(false);
    auto* first = a->AddComponent<Probe>();
    first->onEnable = [&](Probe*) { other->SetActive(true); };
    a->SetActive(true);
    EXPECT_EQ(Take(), (Steps{"S.Awake", "S.OnEnable", "O.Awake", "O.OnEnable"}));

    // Despawning yourself inside your own activation: the rest of the walk stops.
    GameObject* d = GameObject::Create("D");
    d->SetActive(false);
    auto* p1 = d->AddComponent<Probe>();
    d->AddComponent<Probe>();
    GameObject::Create("DC", d->transform())->AddComponent<Probe>();
    p1->onEnable = [](Probe* self) { self->gameObject()->SetActive(false); };
    d->SetActive(true);
    EXPECT_EQ(Take(), (Steps{"D.Awake", "D.OnEnable", "D.OnDisable"}));
    EXPECT_FALSE(d->activeInHierarchy());

    // The second component and the child wake on the next activation.
    p1->onEnable = nullptr;
    d->SetActive(true);
    EXPECT_EQ(Take(), (Steps{"D.OnEnable", "D.Awake", "D.OnEnable", "DC.Awake", "DC.OnEnable"}));
}

TEST_F(LifeCycleTest, FailureInOneCallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture capture;
    Debug::SetEchoToStderr(false);
    auto* bad = GameObject::Create("Bad")->AddComponent<Probe>();
    bad->onUpdate = [](Probe*) { throw std::runtime_error("boom"); };
    GameObject::Create("Good")->AddComponent<Probe>();
    Take();
    Runtime::Get().Step(0.02);
    Debug::SetEchoToStderr(true);
    const Steps steps = Take();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Good.Update"), steps.end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Good.LateUpdate"), steps.end());
    EXPECT_TRUE(capture.Contains("Update of"));
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(LifeCycleTest, SpawnAndDespawnInsideUpdateAreSafe) {
    std::vector<GameObject*> spawned;
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Probe>();
    spawner->onUpdate = [&](Probe* self) {
        for (int i = 0; i < 50; ++i) spawned.push_back(GameObject::Create("N"));
        for (GameObject* g : spawned) g->AddComponent<Probe>()->onUpdate = [](Probe* p) { p->gameObject()->SetActive(false); };
        self->gameObject()->SetActive(false);
    };
    Runtime::Get().Step(0.02);
    Steps steps = Take();
    // Spawned during the Update walk: no Update this frame, but started before the late phase.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "N.Update"), 0);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "N.Start"), 50);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "N.LateUpdate"), 50);
    Runtime::Get().Step(0.02);
    steps = Take();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "N.Update"), 50);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "N.OnDisable"), 50);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "N.LateUpdate"), 0);
}

TEST_F(LifeCycleTest, EnabledFlagAndComponentDestruction) {
    GameObject* go = GameObject::Create("E");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    auto* keep = go->AddComponent<Probe>();
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Steps{"E.Awake", "E.Awake", "E.OnEnable"})) << "a disabled behaviour wakes but is not enabled";
    Runtime::Get().Step(0.02);
    EXPECT_EQ(Take(), (Steps{"E.Start", "E.Update", "E.LateUpdate"}));
    p->SetEnabled(true);
    EXPECT_EQ(Take(), (Steps{"E.OnEnable"}));
    Runtime::Get().Step(0.02);
    EXPECT_EQ(Take(), (Steps{"E.Start", "E.Update", "E.Update", "E.LateUpdate", "E.LateUpdate"}));

    ObjectRef<Probe> ref(p);
    Object::Destroy(p);
    EXPECT_TRUE(ref.IsAlive());
    Runtime::Get().FlushDestroyed();
    EXPECT_EQ(Take(), (Steps{"E.OnDisable", "E.OnDestroy"}));
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(go->GetComponent<Probe>(), keep);

    // A component copied with Instantiate comes back as the copy's matching component.
    Probe* copy = Object::Instantiate(keep);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->gameObject(), go);
    EXPECT_EQ(Take(), (Steps{"E(Clone).Awake", "E(Clone).OnEnable"}));
}

TEST_F(LifeCycleTest, DestroyInsideDestroyStepsAndImmediateDestroyOfAChild) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* pa = a->AddComponent<Probe>();
    b->AddComponent<Probe>();
    ObjectRef<GameObject> refB(b);
    pa->onDisable = [b](Probe*) { Object::Destroy(b); };
    Take();
    Object::Destroy(a);
    Runtime::Get().Step(0.02);
    EXPECT_FALSE(refB.IsAlive()) << "destroyed in the same end of frame";

    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    Object::DestroyImmediate(child);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

} // namespace
