/*
 * Drives the runtime one frame at a time with a chosen frame length and checks which phases run,
 * how often, and what the clocks show. Stepper, the hooked runtime events and the ieMark routine
 * append to the shared g_log, whose order is then compared. The runtime is shared between tests,
 * so the fixture resets it on both sides and takes its event handlers off again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {

std::vector<std::string> g_log;

class Stepper : public Behaviour {
public:
    int fixedSteps = 0;
    void FixedUpdate() override {
        ++fixedSteps;
        g_log.push_back("FixedUpdate");
        // During a fixed step deltaTime reports the fixed step length, not the length of the
        // frame.
        EXPECT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
    }
    void Update() override { g_log.push_back("Update"); }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
};

// Alternates between two waits, so each full frame logs one "routine" and later one "endOfFrame".
Routine ieMark() {
    for (;;) {
        co_await WaitForNextFrame{};
        g_log.push_back("routine");
        co_await WaitForEndOfFrame{};
        g_log.push_back("endOfFrame");
    }
}

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        g_log.clear();
    }
    void TearDown() override {
        Runtime& rt = Runtime::Get();
        // The handlers were added to events of the shared runtime, so each is removed by its key
        // before the next test can trigger it.
        for (auto& [ev, key] : keys) ev->Remove(key);
        rt.Reset();
    }
    // The handler keeps only the pointer, so the name must outlive the hook; the callers pass
    // string literals.
    void Hook(Event<>& ev, const char* name) {
        keys.push_back({&ev, ev.Add([name] { g_log.push_back(name); })});
    }
    std::vector<std::pair<Event<>*, HandlerKey>> keys;
};

TEST_F(FrameLoopTest, OneFrameRunsEveryPhaseInOrder) {
    Runtime& rt = Runtime::Get();
    Hook(rt.onInputRead, "input");
    Hook(rt.onPhysicsStep, "physics");
    Hook(rt.onContactDispatch, "contacts");
    Hook(rt.onServicePoll, "services");
    Hook(rt.onDraw, "draw");
    Hook(rt.onFrameEnd, "frameEnd");
    auto* s = GameObject::Create("S")->AddComponent<Stepper>();
    rt.Step(0);
    // The routine runs to its first wait inside this call and logs nothing yet; "routine" first
    // appears in the next frame.
    s->StartCoroutine(ieMark());
    g_log.clear();
    // With the fixed step at 0.02 this frame holds exactly one, so FixedUpdate, physics and
    // contacts appear once each.
    rt.Step(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"input", "FixedUpdate", "physics", "contacts", "Update", "services",
                                               "routine", "LateUpdate", "draw", "endOfFrame", "frameEnd"}));
}

TEST_F(FrameLoopTest, FixedStepsFollowTheAccumulatedGameTime) {
    struct Case {
        double delta;
        double scale;
        int frames;
        int steps;
    };
    // Steps are the scaled time divided by 0.02: four frames of 0.05 make 0.2 s and 10 steps, ten
    // frames of 0.02 at half scale make 0.1 s and 5. With scale 0 no game time gathers, so there
    // are none.
    for (const Case& c : {Case{0.02, 1, 10, 10}, Case{0.05, 1, 4, 10}, Case{0.01, 1, 10, 5}, Case{0.02, 0.5, 10, 5},
                          Case{0.1, 0, 10, 0}}) {
        // Restarts the clocks and the frame count, which the checks below expect to begin at zero.
        Runtime::Get().Reset();
        auto* s = GameObject::Create("S")->AddComponent<Stepper>();
        Time::SetTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) Runtime::Get().Step(c.delta);
        EXPECT_EQ(s->fixedSteps, c.steps) << "delta " << c.delta << " scale " << c.scale;
        EXPECT_EQ(Time::frameCount(), c.frames);
        EXPECT_NEAR(Time::unscaledTime(), c.delta * c.frames, 1e-9);
        EXPECT_NEAR(Time::time(), c.delta * c.frames * c.scale, 1e-9);
        EXPECT_NEAR(Time::realtimeSinceStartup(), c.delta * c.frames, 1e-9);
    }
}

TEST_F(FrameLoopTest, LongStallIsCappedAndPauseZeroesTheFrameTime) {
    auto* s = GameObject::Create("S")->AddComponent<Stepper>();
    Runtime::Get().Step(5.0);
    EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime(), 1e-12);
    // Without the cap, 5 s would owe 250 fixed steps of 0.02 s in a single frame.
    EXPECT_LE(s->fixedSteps, 17);
    Time::SetTimeScale(0);
    Runtime::Get().Step(0.02);
    EXPECT_EQ(Time::deltaTime(), 0.0);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.02, 1e-12);
}

TEST_F(FrameLoopTest, BehaviourWithoutPerFrameStepsLeavesTheLists) {
    // A bare Behaviour overrides none of the per-frame steps, so after a frame it is no longer
    // counted; Stepper is.
    GameObject::Create("Plain")->AddComponent<Behaviour>();
    Runtime::Get().Step(0.02);
    EXPECT_EQ(Runtime::Get().updateCount(), 0);
    GameObject::Create("S")->AddComponent<Stepper>();
    Runtime::Get().Step(0.02);
    EXPECT_EQ(Runtime::Get().updateCount(), 1);
}

TEST_F(FrameLoopTest, DelayedDestroyUsesGameTime) {
    // Frames of 0.1 s on the real clock; the delay is 0.5 s of game time.
    struct Case {
        double timeScale;
        int framesAlive;   // still there after this many frames
        int framesGone;    // gone after this many (0: never within 40 frames)
    };
    // At full scale 0.5 s is due around frame 5, at half scale around frame 10. The checks stand
    // one frame to each side, so rounding in the summed time cannot tip them.
    const Case cases[] = {{1.0, 4, 6}, {0.5, 9, 11}, {0.0, 40, 0}};
    for (const Case& c : cases) {
        Time::SetTimeScale(c.timeScale);
        GameObject* go = GameObject::Create("Timed");
        ObjectRef<GameObject> ref(go);
        Object::Destroy(go, 0.5);
        int frame = 0;
        for (; frame < c.framesAlive; ++frame) Runtime::Get().Step(0.1);
        EXPECT_TRUE(ref.IsAlive()) << c.timeScale;
        // The frame counter carries on from the first loop, so framesGone counts from the Destroy
        // call.
        for (; frame < (c.framesGone ? c.framesGone : 40); ++frame) Runtime::Get().Step(0.1);
        EXPECT_EQ(ref.IsAlive(), c.framesGone == 0) << c.timeScale;
        // With the clock stopped the object is still waiting, so it is removed by hand.
        if (ref.IsAlive()) Object::DestroyImmediate(ref.Get());
    }
    Time::SetTimeScale(1.0);
}

} // namespace
