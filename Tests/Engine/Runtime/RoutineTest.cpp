/*
 * Checks how coroutines started on a behaviour run, wait, nest, stop and fail as frames are
 * stepped. A routine runs up to its first wait inside StartCoroutine, and later waits are resumed
 * by Runtime::Step, which the Frames helper calls. The small routines report through pointers to
 * locals of the test or through g_log, so progress can be read between frames. Those locals must
 * stay alive as long as the routine may still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Runtime/RealTimeTimer.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {

std::vector<std::string> g_log;

class Host : public Behaviour {
public:
    void Update() override { g_log.push_back("Update"); }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        g_log.clear();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override { Runtime::Get().Reset(); }
    // The default of 0.1 s keeps the sums simple: five frames make half a second of real time, and
    // of game time at scale 1.
    static void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) Runtime::Get().Step(dt);
    }
    Host* host = nullptr;
};

// Counts once at the start and once per resumed frame, so after k frames the value is k + 1. It
// has no end of its own and runs until it is stopped.
Routine ieCount(int* n) {
    for (;;) {
        ++*n;
        co_await WaitForNextFrame{};
    }
}

Routine ieAfterGame(double s, bool* fired) {
    co_await WaitForSeconds{s};
    *fired = true;
}

Routine ieAfterReal(double s, bool* fired) {
    co_await WaitForSecondsRealtime{s};
    *fired = true;
}

TEST_F(RoutineTest, TimeScaleZeroHoldsGameWaitsOnly) {
    Time::SetTimeScale(0);
    int frames = 0;
    bool game = false, real = false;
    host->StartCoroutine(ieCount(&frames));
    host->StartCoroutine(ieAfterGame(0.5, &game));
    host->StartCoroutine(ieAfterReal(0.5, &real));
    EXPECT_EQ(frames, 1) << "a routine runs up to its first wait inside StartCoroutine";

    // Ten frames are 1 s of real time, enough for the 0.5 s real wait, but zero game time at scale
    // 0.
    Frames(10);
    EXPECT_EQ(frames, 11) << "next-frame waits resume every frame while paused";
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    EXPECT_EQ(Time::deltaTime(), 0.0);

    Time::SetTimeScale(1);
    // Four frames give 0.4 s of game time, short of 0.5; the two after them bring it to 0.6.
    Frames(4);
    EXPECT_FALSE(game) << "0.5 s of game time counts from the unpause";
    Frames(2);
    EXPECT_TRUE(game);
}

// Goes through two rounds, each touching both ends of a frame: "resume" when the next-frame wait
// is over, "end" once the frame is done.
Routine ieEndOfFrame() {
    for (int i = 0; i < 2; ++i) {
        g_log.push_back("resume");
        co_await WaitForEndOfFrame{};
        g_log.push_back("end");
        co_await WaitForNextFrame{};
    }
}

TEST_F(RoutineTest, PhasesOfOneFrame) {
    // One frame passes and its entries are dropped, so the list below begins with the
    // StartCoroutine call.
    Frames(1);
    g_log.clear();
    host->StartCoroutine(ieEndOfFrame());
    Frames(2);
    // The first "resume" comes from StartCoroutine, before any Update. The second shows the
    // regular place of a next-frame wait: after Update and before LateUpdate.
    EXPECT_EQ(g_log, (std::vector<std::string>{"resume", "Update", "LateUpdate", "end", "Update", "resume",
                                               "LateUpdate", "end"}));
}

// Records how far it got. With a null object it just takes its steps; otherwise it switches that
// object off in the middle of its second stretch.
Routine ieSteps(std::vector<int>* seen, GameObject* toDeactivate) {
    seen->push_back(1);
    co_await WaitForNextFrame{};
    seen->push_back(2);
    if (toDeactivate) toDeactivate->SetActive(false);
    seen->push_back(3);  // runs on to the next wait
    co_await WaitForNextFrame{};
    seen->push_back(4);
}

TEST_F(RoutineTest, DeactivatingTheHostStopsItsRoutines) {
    std::vector<int> seen;
    Coroutine c = host->StartCoroutine(ieSteps(&seen, nullptr));
    host->gameObject()->SetActive(false);
    // The stop takes effect inside SetActive, without waiting for a frame.
    EXPECT_FALSE(c.IsRunning());
    Frames(3);
    EXPECT_EQ(seen, std::vector<int>{1});
    host->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(seen, std::vector<int>{1}) << "reactivation does not restart routines";

    LogCapture capture;
    // The message is expected, so it is kept off stderr while the capture still sees it; the echo
    // is switched back on below.
    Debug::SetEchoToStderr(false);
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(ieSteps(&seen, nullptr))) << "refused on an inactive object";
    Debug::SetEchoToStderr(true);
    EXPECT_TRUE(capture.Contains("inactive"));
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsHostRunsToItsNextWait) {
    std::vector<int> seen;
    Coroutine c = host->StartCoroutine(ieSteps(&seen, host->gameObject()));
    Frames(3);
    // The routine cannot be cut off while its own code is running, so 3 is still recorded. It is
    // not resumed from the wait after that, so 4 is missing.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(host->runningCoroutineCount(), 0);
}

TEST_F(RoutineTest, StopByHandleIsIdempotentAndStopAllStopsTheRest) {
    int a = 0, b = 0, d = 0;
    Coroutine ca = host->StartCoroutine(ieCount(&a));
    host->StartCoroutine(ieCount(&b));
    host->StartCoroutine(ieCount(&d));
    host->StopCoroutine(ca);
    // Stopping the same handle twice, or an empty one, must do nothing and leave the other
    // routines running.
    host->StopCoroutine(ca);
    host->StopCoroutine(Coroutine{});
    Frames(2);
    EXPECT_EQ(a, 1);
    // One count at the start and two from the frames make 3, while the stopped routine stays at 1.
    EXPECT_EQ(b, 3);
    host->StopAllCoroutines();
    Frames(2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(d, 3);
    host->StopCoroutine(ca);
}

// Takes as many frames as it is told: with 2 it logs at the start and in the first frame, then
// ends in the second.
Routine ieInner(std::vector<std::string>* log, int frames) {
    for (int i = 0; i < frames; ++i) {
        log->push_back("inner");
        co_await WaitForNextFrame{};
    }
}

Routine ieOuter(std::vector<std::string>* log, bool* flag) {
    log->push_back("outer");
    // Awaiting a routine starts it at once, so "outer" and "inner" are both logged before
    // StartCoroutine returns.
    co_await ieInner(log, 2);
    log->push_back("after inner");
    // The condition reads the flag through the pointer each time it is checked, so the test can
    // release the routine from outside.
    co_await WaitUntil{[flag] { return *flag; }};
    log->push_back("after condition");
}

TEST_F(RoutineTest, NestedRoutineAndCondition) {
    std::vector<std::string> log;
    bool flag = false;
    Coroutine outer = host->StartCoroutine(ieOuter(&log, &flag));
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
    Frames(1);
    EXPECT_EQ(log.back(), "inner");
    Frames(1);
    EXPECT_EQ(log.back(), "after inner") << "the awaiting routine goes on in the frame the inner one ends";
    Frames(3);
    EXPECT_EQ(log.back(), "after inner");
    flag = true;
    Frames(1);
    EXPECT_EQ(log.back(), "after condition");
    EXPECT_FALSE(outer.IsRunning());
}

Routine ieWaitOther(Coroutine other, bool* done) {
    co_await other;
    *done = true;
}

TEST_F(RoutineTest, WaitingOnAStoppedRoutineGoesOn) {
    int n = 0;
    bool done = false;
    // ieCount never returns, so the waiter can go on only because the counter is stopped.
    Coroutine counter = host->StartCoroutine(ieCount(&n));
    host->StartCoroutine(ieWaitOther(counter, &done));
    Frames(2);
    EXPECT_FALSE(done);
    host->StopCoroutine(counter);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, StoppedWaiterIsNotResumedWhenItsRoutineEnds) {
    std::vector<std::string> log;
    bool done = false;
    // The inner routine lives on a second host, so stopping the waiter on the first does not touch
    // it.
    auto* other = GameObject::Create("Other")->AddComponent<Host>();
    Coroutine inner = other->StartCoroutine(ieInner(&log, 3));
    Coroutine waiter = host->StartCoroutine(ieWaitOther(inner, &done));
    host->StopCoroutine(waiter);
    // Gives up the test's handle to the stopped waiter, so nothing here keeps its state alive.
    waiter.Reset();
    Frames(5);  // the waiter's state is freed before the inner routine ends
    EXPECT_FALSE(inner.IsRunning());
    EXPECT_FALSE(done);
}

Routine ieThrow() {
    // Waiting first moves the throw into a frame, so it reaches the runtime and not the
    // StartCoroutine call.
    co_await WaitForNextFrame{};
    throw std::runtime_error("routine broke");
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndEnds) {
    LogCapture capture;
    Debug::SetEchoToStderr(false);
    Coroutine c = host->StartCoroutine(ieThrow());
    // The exception must not leave Step; it ends the routine and shows up in the log.
    Frames(2);
    Debug::SetEchoToStderr(true);
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(capture.Contains("routine broke"));
}

TEST_F(RoutineTest, RealTimeTimerFiresWithEveryObjectInactiveAndPaused) {
    host->gameObject()->SetActive(false);
    Time::SetTimeScale(0);
    int fired = 0;
    RealTimeTimer::After(1.5, [&] { ++fired; });
    // Adds 100 rather than 1, so a cancelled timer that fired anyway would stand out in the count.
    const auto cancelled = RealTimeTimer::After(1.0, [&] { fired += 100; });
    RealTimeTimer::Cancel(cancelled);
    // 14 frames are 1.4 s: past the cancelled timer's 1.0 s but short of 1.5. Two more reach 1.6
    // s, and the last 20 show that a timer fires once.
    Frames(14);
    EXPECT_EQ(fired, 0);
    Frames(2);
    EXPECT_EQ(fired, 1);
    Frames(20);
    EXPECT_EQ(fired, 1);
}

} // namespace
