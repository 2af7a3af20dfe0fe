/*
 * Checks the state GameMgr sets up, its delayed actions, its asynchronous loading and the handler
 * lists of GameEvents. The tests drive time themselves through Run or Step and then look at
 * counters or a string that the callbacks have filled. One kind of delay runs on real time and
 * goes on without the manager, while the other is a coroutine that follows the time scale and ends
 * with the manager's activity. The callbacks capture local variables by reference, so they have to
 * run or be cancelled before the test returns.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Resources/Resources.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/GeneralVariables.h"
#include "Tests/MainGame/WorldFixture.h"

namespace {

using Engine::Time;

class GameMgrTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // A bare manager: start-up stops at the missing canvases, after the shared state. The
        // timed actions and the event hub are tested on their own.
        Engine::LogCapture quiet;
        mgr = Engine::GameObject::Create("GameMgr")->AddComponent<GameMgr>();
        // Creation may stop before the event hub exists, so it is added here when absent; a hub
        // that start-up did make is kept.
        if (!mgr->gameEvents) mgr->gameEvents = std::make_unique<GameEvents>(mgr);
    }
    GameMgr* mgr = nullptr;
};

TEST_F(GameMgrTest, CreationMakesTheSharedStateAndInstance) {
    EXPECT_EQ(GameMgr::instance, mgr);
    ASSERT_TRUE(mgr->generalVariables);
    const GeneralVariables& v = *mgr->generalVariables;
    EXPECT_FALSE(v.isPauseGame);
    EXPECT_FALSE(v.isLockGameplay);
    EXPECT_EQ(v.currentGameMode, GameMode::Sandbox);
    EXPECT_EQ(v.markTimeLastShowInter, -100000.0f);
    // The stored paths are patterns: "{0}" is still in them and has to be replaced by a slot
    // number before use.
    EXPECT_EQ(v.Path_SaveData, dataDir_ + "/DataSandBox/Slot{0}");
    EXPECT_EQ(v.Path_SaveImage, dataDir_ + "/DataSandBox/ImageSlot{0}");
    EXPECT_EQ(v.weaponCitySmashSelected, WeaponCitySmash::None);
}

TEST_F(GameMgrTest, RealTimeDelayFiresWhilePaused) {
    // A time scale of 0 holds game time still, so an action that fires under it must be counting
    // real time.
    Time::SetTimeScale(0);
    int fired = 0;
    GameMgr::DelayAction(1.5f, [&] { ++fired; });
    Run(1.4);
    EXPECT_EQ(fired, 0);
    // 1.4 and 0.2 seconds add up to 1.6, just past the delay of 1.5. The further two seconds show
    // that the action is not repeated.
    Run(0.2);
    EXPECT_EQ(fired, 1);
    Run(2);
    EXPECT_EQ(fired, 1);
}

TEST_F(GameMgrTest, RealTimeDelayGoesOnWithoutTheManagerAndLogsFailures) {
    Engine::LogCapture log;
    int fired = 0;
    // The failing action is queued first and falls due together with the second one, so the
    // counter shows that an exception in one action is logged and does not stop the next.
    GameMgr::DelayAction(0.5f, [] { throw std::runtime_error("boom"); });
    GameMgr::DelayAction(0.5f, [&] { ++fired; });
    // DelayAction is static and not tied to the manager's object, so both delays survive its
    // deactivation.
    mgr->gameObject()->SetActive(false);
    Run(0.6);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(GameMgrTest, GameTimeDelayIsHeldWhilePausedAndStopsWithItsHandle) {
    Time::SetTimeScale(0);
    int fired = 0, stopped = 0;
    mgr->DelayActionUseCoroutine(0.5f, [&] { ++fired; });
    Engine::Coroutine handle = mgr->DelayActionUseCoroutine(0.5f, [&] { ++stopped; });
    // Two seconds at a time scale of 0 add nothing to the wait, so the full half second is still
    // to come once the scale is 1: 0.4 is too short, and 0.6 is enough.
    Run(2);
    EXPECT_EQ(fired, 0);
    mgr->StopCoroutine(handle);
    mgr->StopCoroutine(handle);  // twice is harmless
    Time::SetTimeScale(1);
    Run(0.4);
    EXPECT_EQ(fired, 0);
    Run(0.2);
    EXPECT_EQ(fired, 1);
    Run(1);
    EXPECT_EQ(stopped, 0);
}

TEST_F(GameMgrTest, DeactivatingTheManagerCancelsGameTimeDelays) {
    int fired = 0;
    mgr->DelayActionUseCoroutine(0.2f, [&] { ++fired; });
    // Deactivation ends the coroutines of the object, and activating it again does not bring them
    // back, so the action is lost and not merely late.
    mgr->gameObject()->SetActive(false);
    mgr->gameObject()->SetActive(true);
    Run(1);
    EXPECT_EQ(fired, 0);
}

// An otherwise empty behaviour that serves as a coroutine host other than GameMgr.
class Host : public Engine::Behaviour {};

TEST_F(GameMgrTest, RoutineCanRunOnAnotherHost) {
    auto* other = Engine::GameObject::Create("Planet")->AddComponent<Host>();
    int fired = 0;
    // ieDelayAction is static and hands back the routine without starting it, so whichever
    // behaviour passes it to StartCoroutine becomes its host.
    other->StartCoroutine(GameMgr::ieDelayAction(0.3f, [&] { ++fired; }));
    Run(0.2);
    EXPECT_EQ(fired, 0);
    Run(0.2);
    EXPECT_EQ(fired, 1);
}

class Order : public Engine::Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void LateUpdate() override {
        // The pointer is set after AddComponent has returned, so it can still be null when the
        // component begins its life.
        if (log) log->push_back("late");
    }
};

TEST_F(GameMgrTest, EndOfFrameActionRunsAfterTheLatePhase) {
    std::vector<std::string> log;
    Engine::GameObject::Create("probe")->AddComponent<Order>()->log = &log;
    Engine::Runtime::Get().onDraw.Add([&] { log.push_back("draw"); });
    mgr->WaitEndOfFrame([&] { log.push_back("end"); });
    // One step is enough to pass through the late phase, the drawing and the end of the frame, in
    // that order.
    Engine::Runtime::Get().Step(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "draw", "end"}));
    // The runtime outlives this test and the draw handler refers to the local log, so the handler
    // has to go before the log does.
    Engine::Runtime::Get().onDraw.Clear();
}

TEST_F(GameMgrTest, LoadObjectAsyncHandsOverTheFinishedRequest) {
    auto prefab = Engine::GameObject::CreateTemplate("PopupPause");
    Engine::Resources::Insert<Engine::GameObject>("UI/PopupPause", prefab);
    std::shared_ptr<Engine::GameObject> loaded;
    bool missingDone = false, called = false;
    mgr->LoadObjectAsync("UI/PopupPause", [&](const auto& request) {
        called = true;
        EXPECT_TRUE(request->isDone());
        loaded = request->asset();
    });
    // A path without an object still calls back; the request then holds a null asset, and it is up
    // to the caller to check for it.
    mgr->LoadObjectAsync("UI/NoSuchScreen", [&](const auto& request) { missingDone = !request->asset(); });
    EXPECT_FALSE(called) << "never inside the call";
    Run(0.3);
    EXPECT_EQ(loaded, prefab);
    EXPECT_TRUE(missingDone);
    Engine::Resources::UnloadAll();
}

TEST_F(GameMgrTest, ConvertAngle) {
    // Angles outside -180 to 180 are moved by one full turn: 190 - 360 = -170 and -190 + 360 =
    // 170. Both ends belong to the range, so 180 and -180 stay as they are.
    const float cases[][2] = {{190, -170}, {-190, 170}, {370, 10}, {-370, -10},
                              {180, 180},  {-180, -180}, {190.5f, -169.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(GameMgr::ConvertAngle(c[0]), c[1]) << c[0];
}

// --- events ---

struct Listener {
    std::string* log;
    char name;
    void On() { log->push_back(name); }
    // The size is written as a single character, which works for 0 to 9: size 4 adds "4".
    void OnSize(int s) { log->push_back(char('0' + s)); }
};

TEST_F(GameMgrTest, PauseAndResumeDefaults) {
    GameEvents& events = *mgr->gameEvents;
    bool pausedSeenBySubscriber = false;
    events.onPauseGame.Add([&] { pausedSeenBySubscriber = mgr->generalVariables->isPauseGame; });
    events.onPauseGame();
    // Pausing is a flag and not a counter: after two pauses a single resume sets the time scale
    // back to 1. A restart lifts the pause as well.
    events.onPauseGame();
    EXPECT_TRUE(pausedSeenBySubscriber) << "the default handler runs first";
    EXPECT_TRUE(mgr->generalVariables->isPauseGame);
    EXPECT_EQ(Time::timeScale(), 0);
    events.onResumeGame();
    EXPECT_FALSE(mgr->generalVariables->isPauseGame);
    EXPECT_EQ(Time::timeScale(), 1);
    events.onPauseGame();
    events.onRestart();
    EXPECT_FALSE(mgr->generalVariables->isPauseGame);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(GameMgrTest, HandlerListsKeepDuplicatesAndRemoveTheLastOccurrence) {
    GameEvents& events = *mgr->gameEvents;
    std::string log;
    Listener a{&log, 'A'}, b{&log, 'B'};
    events.onBrushSizeChange.Add(&a, &Listener::OnSize);
    events.onResetPlanet.Add(&a, &Listener::On);
    events.onResetPlanet.Add(&b, &Listener::On);
    events.onResetPlanet.Add(&a, &Listener::On);
    events.onResetPlanet();
    EXPECT_EQ(log, "ABA");
    log.clear();
    // Of the two entries for A the later one goes, leaving "AB"; removing the first would have
    // left "BA".
    events.onResetPlanet.Remove(&a, &Listener::On);
    events.onResetPlanet();
    EXPECT_EQ(log, "AB");
    log.clear();
    events.onBrushSizeChange(4);
    EXPECT_EQ(log, "4");
    // no handlers: nothing happens
    EXPECT_FALSE(events.onEarthQuake.HasHandlers());
    // Raising an event that has no handlers is allowed, so callers need no check beforehand.
    events.onEarthQuake(25);
}

TEST_F(GameMgrTest, RaiseCallsTheHandlersSubscribedWhenItBegan) {
    GameEvents& events = *mgr->gameEvents;
    std::string log;
    // The keys are declared ahead of the handlers because the first handler captures them by
    // reference and reads them during the raise, when both have been assigned.
    Engine::HandlerKey first{}, second{};
    first = events.onDespawnAllElement.Add([&] {
        log += '1';
        events.onDespawnAllElement.Remove(first);
        // The second handler is removed before its turn but still runs, since a raise works
        // through the handlers it started with. The one added here waits for the next raise, so
        // the log reads "12" and then "x".
        events.onDespawnAllElement.Remove(second);
        events.onDespawnAllElement.Add([&] { log += 'x'; });
    });
    second = events.onDespawnAllElement.Add([&] { log += '2'; });
    events.onDespawnAllElement();
    EXPECT_EQ(log, "12");
    log.clear();
    events.onDespawnAllElement();
    EXPECT_EQ(log, "x");
}

} // namespace
