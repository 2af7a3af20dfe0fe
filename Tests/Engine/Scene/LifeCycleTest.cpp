/*
 * Checks the order in which behaviours receive their steps as objects are activated, updated,
 * switched off, copied and destroyed. Each Probe appends "object.Step" to the shared g_log and
 * then runs an optional hook, through which a test changes the scene from inside a step. Most
 * expectations compare the whole log, which Take hands over and empties. The table kCases covers
 * the basic orders, one fresh world per case, and the later tests cover repeated activation,
 * handles, exceptions and changes made during a frame.
 */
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
    // The step is logged before its hook runs, so whatever the hook sets off appears after it in
    // the log. The other hooked steps do the same.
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

};

using Steps = std::vector<std::string>;
// Returns the log and leaves it empty, so each check sees only the steps since the last one.
Steps Take() { return std::exchange(g_log, {}); }

// Each case builds a small world (its steps are not recorded), acts, and lists the steps.
struct LifeCycleCase {
    const char* name;
    // Returns the object that is then handed to act.
    std::function<GameObject*()> setup;
    std::function<void(GameObject*)> act;
    Steps expected;
};

// An inactive parent "P" with children "A" and "B", each with a Probe.
GameObject* Family() {
    GameObject* p = GameObject::Create("P");
    // Switched off before any Probe is added, so building the family logs nothing: the children
    // are inactive through their parent.
    p->SetActive(false);
    p->AddComponent<Probe>();
    GameObject::Create("A", p->transform())->AddComponent<Probe>();
    GameObject::Create("B", p->transform())->AddComponent<Probe>();
    return p;
}

// The family after one full frame, so Awake, OnEnable and Start are already behind it.
GameObject* ActiveFamily() {
    GameObject* p = Family();
    p->SetActive(true);
    Runtime::Get().Step(0.02);
    return p;
}

const LifeCycleCase kCases[] = {
    {"activate a parent with two children", Family, [](GameObject* p) { p->SetActive(true); },
     {"P.Awake", "P.OnEnable", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}},
    {"first frame after activation", Family,
     [](GameObject* p) {
         p->SetActive(true);
         // Drops the activation steps, so only the frame is listed. Each phase goes through all
         // three objects before the next phase begins.
         g_log.clear();
         Runtime::Get().Step(0.02);
     },
     {"P.Start", "A.Start", "B.Start", "P.Update", "A.Update", "B.Update", "P.LateUpdate", "A.LateUpdate",
      "B.LateUpdate"}},
    {"deactivate it", ActiveFamily, [](GameObject* p) { p->SetActive(false); },
     {"A.OnDisable", "B.OnDisable", "P.OnDisable"}},
    {"reactivate it: no second creation step", ActiveFamily,
     [](GameObject* p) {
         // Awake and Start belong to the first activation, so switching off and on again brings
         // back OnEnable alone.
         p->SetActive(false);
         g_log.clear();
         p->SetActive(true);
     },
     {"P.OnEnable", "A.OnEnable", "B.OnEnable"}},
    {"destroy it: at the end of the frame", ActiveFamily,
     [](GameObject* p) {
         Object::Destroy(p);
         EXPECT_TRUE(ObjectRef<GameObject>(p).IsAlive());
         // Marks the moment before the flush: with "--" first in the list, Destroy itself has
         // called no step. The flush then disables all three before destroying them, children
         // ahead of the parent.
         g_log.push_back("--");
         Runtime::Get().FlushDestroyed();
     },
     {"--", "A.OnDisable", "B.OnDisable", "P.OnDisable", "A.OnDestroy", "B.OnDestroy", "P.OnDestroy"}},
    {"destroy an inactive object: only objects that woke get the destruction step",
     [] {
         GameObject* p = ActiveFamily();
         p->SetActive(false);
         // N is added under an inactive parent and never wakes, so it gets no OnDestroy, while the
         // other three do.
         GameObject::Create("N", p->transform())->AddComponent<Probe>();
         return p;
     },
     [](GameObject* p) { Object::DestroyImmediate(p); }, {"A.OnDestroy", "B.OnDestroy", "P.OnDestroy"}},
    {"add a component to an inactive object, then activate",
     [] {
         GameObject* x = GameObject::Create("X");
         x->SetActive(false);
         return x;
     },
     [](GameObject* x) {
         x->AddComponent<Probe>();
         // Shows that adding the component to an inactive object ran none of its steps.
         g_log.push_back("added");
         x->SetActive(true);
     },
     {"added", "X.Awake", "X.OnEnable"}},
    {"add a component to an active object", [] { return GameObject::Create("Y"); },
     [](GameObject* y) { y->AddComponent<Probe>(); }, {"Y.Awake", "Y.OnEnable"}},
    {"activate inside another object's activation",
     [] {
         GameObject* other = GameObject::Create("O");
         other->SetActive(false);
         other->AddComponent<Probe>();
         GameObject* s = GameObject::Create("S");
         s->SetActive(false);
         // The first Probe of S activates O from its OnEnable. O's steps run to the end inside
         // that call, and only then does the second Probe of S wake.
         s->AddComponent<Probe>()->onEnable = [other](Probe*) { other->SetActive(true); };
         s->AddComponent<Probe>();
         return s;
     },
     [](GameObject* s) { s->SetActive(true); }, {"S.Awake", "S.OnEnable", "O.Awake", "O.OnEnable", "S.Awake", "S.OnEnable"}},
    {"despawn yourself inside your own activation",
     [] {
         GameObject* d = GameObject::Create("D");
         d->SetActive(false);
         // The first Probe switches its own object off while it is being activated. Activation
         // stops there, so neither the second Probe nor DC wakes.
         d->AddComponent<Probe>()->onEnable = [](Probe* self) { self->gameObject()->SetActive(false); };
         d->AddComponent<Probe>();
         GameObject::Create("DC", d->transform())->AddComponent<Probe>();
         return d;
     },
     [](GameObject* d) {
         d->SetActive(true);
         EXPECT_FALSE(d->activeInHierarchy());
     },
     {"D.Awake", "D.OnEnable", "D.OnDisable"}},
};

TEST_F(LifeCycleTest, OrderOfSteps) {
    for (const LifeCycleCase& c : kCases) {
        // Removes the world of the case before, so its objects cannot add steps to this one.
        Runtime::Get().Reset();
        GameObject* go = c.setup();
        // Leaves out the steps caused by the setup.
        g_log.clear();
        c.act(go);
        EXPECT_EQ(Take(), c.expected) << c.name;
    }
}

TEST_F(LifeCycleTest, DespawnedInsideActivationWakesTheRestNextTime) {
    GameObject* d = GameObject::Create("D");
    d->SetActive(false);
    auto* first = d->AddComponent<Probe>();
    first->onEnable = [](Probe* self) { self->gameObject()->SetActive(false); };
    d->AddComponent<Probe>();
    GameObject::Create("DC", d->transform())->AddComponent<Probe>();
    d->SetActive(true);
    // Without the hook the second activation can run to its end.
    first->onEnable = nullptr;
    Take();
    d->SetActive(true);
    // The first Probe woke last time and only gets OnEnable. The second Probe and DC were passed
    // over then, so they get their Awake now.
    EXPECT_EQ(Take(), (Steps{"D.OnEnable", "D.Awake", "D.OnEnable", "DC.Awake", "DC.OnEnable"}));
}

TEST_F(LifeCycleTest, HandlesReportDestruction) {
    GameObject* p = Family();
    p->SetActive(true);
    ObjectRef<GameObject> ref(p);
    // Handles to a child and to a component show that destroying the parent takes both with it.
    ObjectRef<GameObject> child(p->transform()->GetChild(0)->gameObject());
    ObjectRef<Probe> probe(p->GetComponent<Probe>());
    Object::Destroy(p);
    // The object is marked at once, but it goes only at the end of the frame.
    EXPECT_TRUE(p->IsDestroying());
    Runtime::Get().Step(0.02);
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_FALSE(child.IsAlive());
    EXPECT_FALSE(probe);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifeCycleTest, FailureInOneCallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture capture;
    Debug::SetEchoToStderr(false);
    auto* bad = GameObject::Create("Bad")->AddComponent<Probe>();
    // Bad is created ahead of Good, so its exception comes while Good still has its Update to get.
    bad->onUpdate = [](Probe*) { throw std::runtime_error("boom"); };
    GameObject::Create("Good")->AddComponent<Probe>();
    Take();
    Runtime::Get().Step(0.02);
    Debug::SetEchoToStderr(true);
    const Steps steps = Take();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Good.Update"), steps.end());
    // The late phase must run as well: the exception ends one callback, not the frame.
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Good.LateUpdate"), steps.end());
    EXPECT_TRUE(capture.Contains("Update of"));
    EXPECT_TRUE(capture.Contains("boom"));
}

TEST_F(LifeCycleTest, SpawnAndDespawnInsideUpdateAreSafe) {
    std::vector<GameObject*> spawned;
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Probe>();
    // Adds 50 objects and switches the spawner off in the middle of the Update walk, which changes
    // the set of behaviours being walked.
    spawner->onUpdate = [&](Probe* self) {
        for (int i = 0; i < 50; ++i) spawned.push_back(GameObject::Create("N"));
        // Each new Probe switches its object off in its first Update.
        for (GameObject* g : spawned) g->AddComponent<Probe>()->onUpdate = [](Probe* p) { p->gameObject()->SetActive(false); };
        // Keeps the spawner from running again in the second frame and spawning more.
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
    // All 50 went inactive during Update, so the late phase of the same frame passes them over.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "N.LateUpdate"), 0);
}

TEST_F(LifeCycleTest, EnabledFlagAndComponentDestruction) {
    GameObject* go = GameObject::Create("E");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    auto* keep = go->AddComponent<Probe>();
    // Disabled while the object is still inactive, so p has not been enabled once when the object
    // wakes.
    p->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Steps{"E.Awake", "E.Awake", "E.OnEnable"})) << "a disabled behaviour wakes but is not enabled";
    Runtime::Get().Step(0.02);
    EXPECT_EQ(Take(), (Steps{"E.Start", "E.Update", "E.LateUpdate"}));
    p->SetEnabled(true);
    EXPECT_EQ(Take(), (Steps{"E.OnEnable"}));
    Runtime::Get().Step(0.02);
    // Start was held back until the first frame in which p is enabled. It comes once, for p alone,
    // while Update and LateUpdate now come for both.
    EXPECT_EQ(Take(), (Steps{"E.Start", "E.Update", "E.Update", "E.LateUpdate", "E.LateUpdate"}));

    ObjectRef<Probe> ref(p);
    // Destroys the component and leaves its object in place; until the flush the handle still
    // counts as alive.
    Object::Destroy(p);
    EXPECT_TRUE(ref.IsAlive());
    Runtime::Get().FlushDestroyed();
    EXPECT_EQ(Take(), (Steps{"E.OnDisable", "E.OnDestroy"}));
    EXPECT_FALSE(ref.IsAlive());
    // p was added first; with it gone, the lookup finds the other Probe.
    EXPECT_EQ(go->GetComponent<Probe>(), keep);

    // A component copied with Instantiate comes back as the copy's matching component.
    Probe* copy = Object::Instantiate(keep);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->gameObject(), go);
    // The copy belongs to an active object, so it wakes inside Instantiate. There is one pair of
    // steps because only one Probe was left to copy.
    EXPECT_EQ(Take(), (Steps{"E(Clone).Awake", "E(Clone).OnEnable"}));
}

TEST_F(LifeCycleTest, DestroyInsideDestroyStepsAndImmediateDestroyOfAChild) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* pa = a->AddComponent<Probe>();
    b->AddComponent<Probe>();
    ObjectRef<GameObject> refB(b);
    // B is destroyed from a step that itself runs while destroyed objects are being cleared, so
    // that same pass has to pick it up.
    pa->onDisable = [b](Probe*) { Object::Destroy(b); };
    Take();
    Object::Destroy(a);
    Runtime::Get().Step(0.02);
    EXPECT_FALSE(refB.IsAlive()) << "destroyed in the same end of frame";

    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    // Takes effect without a frame: the parent has already lost the child on the next line.
    Object::DestroyImmediate(child);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

} // namespace
