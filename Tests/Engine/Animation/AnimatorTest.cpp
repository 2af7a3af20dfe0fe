/*
 * Drives an Animator through a small controller written as JSON and checks what reaches the scene:
 * the child's position and active flag, the object's scale, and the order and number of clip
 * events. The fixture builds the same objects for its tests, and EventLog, registered under the
 * function names the clips use, records the event calls. Some tests move time by hand with
 * Animator::Step; those about enabling and time scale go through Runtime::Step, so that the frame
 * loop applies these settings.
 */
#include <gtest/gtest.h>

#include "Engine/Animation/AnimationEvents.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {
class EventLog : public Behaviour {
public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit@" + std::to_string(count++)); }
    void Say(const std::string& s) { calls.push_back(s); }
    int count = 0;
};

// Idle loops over 1 s and moves Arm from x 0 to 10, so x is ten times the time in the loop; Attack
// lasts 0.5 s and does not loop. The Face layer names no default state, yet the tests expect Blink
// to run, and its empty path means the animated object itself.
constexpr const char* kController = R"({"layers": [
  {"name": "Base", "defaultState": "Idle", "states": [
     {"name": "Idle", "clip": {"length": 1, "loop": true,
        "curves": [{"path": "Arm", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [10, 0, 0]}]}],
        "events": [{"time": 0.25, "function": "Hit"}, {"time": 0.75, "function": "Say", "string": "late"}]}},
     {"name": "Attack", "clip": {"length": 0.5,
        "curves": [{"path": "Arm", "property": "active", "keys": [{"t": 0, "v": false}, {"t": 0.4, "v": true}]}],
        "events": [{"time": 0, "function": "Say", "string": "start"}, {"time": 0.5, "function": "Say", "string": "end"}]}}
   ],
   "transitions": [{"from": "Idle", "to": "Attack", "trigger": "attack"}, {"from": "Attack", "to": "Idle", "exitTime": 1}]},
  {"name": "Face", "states": [{"name": "Blink", "clip": {"length": 1,
      "curves": [{"path": "", "property": "localScale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1, "v": [2, 2, 2]}]}]}}]}
]})";

struct AnimatorTest : ::testing::Test {
    // The event names are registered before a clip can fire them, and Arm must be a child of that
    // name for the curves' path to find it.
    void SetUp() override {
        Runtime::Get().Reset();
        AnimationEvents::Clear();
        AnimationEvents::Register<EventLog>("Hit", &EventLog::Hit);
        AnimationEvents::Register<EventLog>("Say", &EventLog::Say);
        go = GameObject::Create("Dog");
        arm = GameObject::Create("Arm", go->transform());
        log = go->AddComponent<EventLog>();
        anim = go->AddComponent<Animator>();
        anim->SetController(AnimatorController::Parse(kController));
        ASSERT_TRUE(anim->controller());
    }
    void TearDown() override {
        AnimationEvents::Clear();
        Runtime::Get().Reset();
    }
    GameObject* go = nullptr;
    GameObject* arm = nullptr;
    EventLog* log = nullptr;
    Animator* anim = nullptr;
};
} // namespace

TEST_F(AnimatorTest, EventsFireOnceEachLoopAlsoWhenAFrameSkipsThem) {
    for (int i = 0; i < 10; ++i) anim->Step(0.1f);  // one loop in small steps
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Hit@0", "late"}));
    // Passes 0.25 and 0.75 twice more: four calls on top of the first two, with Hit now at three.
    anim->Step(2.0f);  // two loops in one frame
    EXPECT_EQ(log->calls.size(), 6u);
    EXPECT_EQ(log->count, 3);
    EXPECT_NEAR(arm->transform()->localPosition().x, 0.0f, 1e-3f);  // at 3.0 s: the loop's start
    anim->Step(0.5f);
    EXPECT_NEAR(arm->transform()->localPosition().x, 5.0f, 1e-3f);
}

TEST_F(AnimatorTest, PlayFromTheStartResetsTheClipAndRearmsItsEvents) {
    anim->Step(0.6f);
    EXPECT_EQ(log->count, 1);
    anim->Play("Idle", 0, 0);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // Runs past 0.25 a second time, so Hit counts again, and x is 10 * 0.3.
    anim->Step(0.3f);
    EXPECT_EQ(log->count, 2);
    EXPECT_NEAR(arm->transform()->localPosition().x, 3.0f, 1e-3f);
    anim->Play("Idle");  // already playing: the time stays
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);
}

TEST_F(AnimatorTest, TriggerExitTimeActiveKeysAndLayers) {
    anim->SetTrigger("attack");
    anim->Step(0.1f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    EXPECT_FALSE(arm->activeSelf());
    EXPECT_EQ(log->calls.back(), "start");  // the event at time 0
    // The step that took the trigger already counted its 0.1 s toward Attack, so the clip is now
    // at 0.45, past the key at 0.4 that turns Arm on.
    anim->Step(0.35f);
    EXPECT_TRUE(arm->activeSelf());
    anim->Step(1.0f);  // clamps at the end; the end event fires once
    anim->Step(0.1f);  // exit time reached: back to Idle
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(std::count(log->calls.begin(), log->calls.end(), "end"), 1);
    // The second layer scales the object itself, independently.
    EXPECT_GT(go->transform()->localScale().x, 1.5f);
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStillInTheFrameLoop) {
    anim->SetEnabled(false);
    for (int i = 0; i < 10; ++i) Runtime::Get().Step(0.1);
    EXPECT_TRUE(log->calls.empty());
    anim->SetEnabled(true);
    // The clip starts from 0 here, and 0.3 s passes Hit at 0.25 but not Say at 0.75.
    for (int i = 0; i < 3; ++i) Runtime::Get().Step(0.1);
    EXPECT_EQ(log->count, 1);
}

TEST_F(AnimatorTest, ReactivationStartsAtTheDefaultStateAndTimeScaleZeroFreezesIt) {
    anim->SetTrigger("attack");
    anim->Step(0.1f);
    ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    Time::SetTimeScale(0);
    for (int i = 0; i < 5; ++i) Runtime::Get().Step(0.1);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    // Half a second of unscaled time over a 1 s clip gives 0.5, though the scale is still 0.
    for (int i = 0; i < 5; ++i) Runtime::Get().Step(0.1);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    Time::SetTimeScale(1);
}

TEST(AnimationClip, RejectsUnknownProperties) {
    EXPECT_FALSE(AnimationClip::Parse(R"({"curves": [{"property": "wobble", "keys": []}]})"));
    // The transition leads to B, while the layer holds the single state A, and the parse gives
    // nothing.
    EXPECT_FALSE(AnimatorController::Parse(R"({"layers": [{"states": [{"name": "A"}],
        "transitions": [{"from": "A", "to": "B"}]}]})"));
}
