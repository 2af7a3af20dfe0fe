/*
 * Checks the one-shot and repeating timers that run as coroutines on a host behaviour. Each test
 * makes a fresh AdsTestClock, starts a timer on its host and steps frames by hand, so due times
 * are exact and no test really waits. The two flags of DelayedCall are repeat and real time, in
 * that order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"
#include "Tests/LibAdsTracking/AdsTestClock.h"

using namespace LibAds;

TEST(AdsTimerTest, NoHostOrNoCallbackGivesNone) {
    AdsTestClock clock;
    EXPECT_EQ(AdsTimer::DelayedCall(nullptr, 1, [] {}), nullptr);
    EXPECT_EQ(AdsTimer::DelayedCall(clock.host, 1, nullptr), nullptr);
    EXPECT_EQ(clock.host->runningCoroutineCount(), 0);
}

TEST(AdsTimerTest, RealTimeDelayFiresOnceWhenDue) {
    AdsTestClock clock;
    int fired = 0;
    auto t = AdsTimer::DelayedCall(clock.host, 2.0f, [&] { ++fired; }, false, true);
    ASSERT_NE(t, nullptr);
    Engine::Time::SetTimeScale(0);  // real time runs on while paused
    clock.Wait(1.5);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(t->IsActive());
    // 1.5 + 0.51 = 2.01 s, just past the delay of 2 s.
    clock.Wait(0.51);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(t->IsActive());
    clock.Wait(5);
    EXPECT_EQ(fired, 1);
}

TEST(AdsTimerTest, GameTimeDelayHoldsWhilePaused) {
    AdsTestClock clock;
    int fired = 0;
    AdsTimer::DelayedCall(clock.host, 0.5f, [&] { ++fired; }, false, false);
    Engine::Time::SetTimeScale(0);
    for (int i = 0; i < 10; ++i) clock.Frame(0.1);
    EXPECT_EQ(fired, 0);
    Engine::Time::SetTimeScale(1);
    // The paused second counted for nothing: 4 x 0.1 = 0.4 s is still short of 0.5, and the 0.11
    // below brings it to 0.51.
    for (int i = 0; i < 4; ++i) clock.Frame(0.1);
    EXPECT_EQ(fired, 0);
    clock.Frame(0.11);
    EXPECT_EQ(fired, 1);
}

TEST(AdsTimerTest, ZeroDelayRepeatsOncePerFrameNotInTheStartingFrame) {
    AdsTestClock clock;
    int fired = 0;
    auto t = AdsTimer::DelayedCall(clock.host, 0, [&] { ++fired; }, true, true);
    EXPECT_EQ(fired, 0);
    for (int i = 0; i < 5; ++i) clock.Frame();
    EXPECT_EQ(fired, 5);
    t->Kill();
    EXPECT_FALSE(t->IsActive());
    clock.Frame();
    EXPECT_EQ(fired, 5);
    AdsTimerExtension::SafeKill(nullptr);
    AdsTimerExtension::SafeKill(t);  // twice is harmless
}

TEST(AdsTimerTest, ThrowingCallbackIsLoggedAndRepeatingTimerGoesOn) {
    AdsTestClock clock;
    Engine::LogCapture log;
    int calls = 0;
    auto t = AdsTimer::DelayedCall(
        clock.host, 1.0f,
        [&] {
            ++calls;
            throw std::runtime_error("hong");
        },
        true, true);
    clock.Wait(1.01);
    clock.Wait(1.01);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.Count("[AdsTimer] loi trong callback: hong"), 2);
    EXPECT_TRUE(t->IsActive());
}

TEST(AdsTimerTest, CallbackMayKillItselfOrStartAnother) {
    AdsTestClock clock;
    int self = 0, chained = 0;
    std::shared_ptr<AdsTimer> t;
    // The callback reads `t` by reference. That works because even a zero delay waits for a later
    // frame, when the assignment is done.
    t = AdsTimer::DelayedCall(
        clock.host, 0,
        [&] {
            ++self;
            t->Kill();
            AdsTimer::DelayedCall(clock.host, 0, [&] { ++chained; });
        },
        true, true);
    clock.Frame();
    clock.Frame();
    clock.Frame();
    EXPECT_EQ(self, 1);
    // Three frames and one call: without the flags a timer does not repeat.
    EXPECT_EQ(chained, 1);
}

TEST(AdsTimerTest, DestroyedOrInactiveHostEndsItsTimers) {
    AdsTestClock clock;
    int fired = 0;
    auto t = AdsTimer::DelayedCall(clock.host, 0, [&] { ++fired; }, true, true);
    clock.Frame();
    EXPECT_EQ(fired, 1);
    // Destroying the host's object ends the timer at once, and a later Kill on the handle is
    // harmless.
    Engine::Object::DestroyImmediate(clock.object);
    EXPECT_FALSE(t->IsActive());
    t->Kill();
    clock.Frame();
    EXPECT_EQ(fired, 1);

    auto* idle = Engine::GameObject::Create("Idle");
    auto* host = idle->AddComponent<AdsTestClock::Host>();
    idle->SetActive(false);
    Engine::LogCapture log;
    // An inactive host cannot run a coroutine, so no timer is handed out.
    EXPECT_EQ(AdsTimer::DelayedCall(host, 1, [] {}), nullptr);
}
