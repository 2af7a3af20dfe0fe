/*
 * Taps the world with a weapon selected and checks when it may fire, where it appears and what it
 * leaves behind. A tap becomes a shot only if it is the only touch, lands on ground and not on a
 * control, and comes more than the weapon's interval after its mark in last_mark_spawns. A shot
 * moves that mark to the current game time, while a load or restart sets it to -1000, so an
 * unchanged mark proves that nothing fired. The fixture enters the first city and aims at a known
 * block.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Effects/LightningBoltPrefabScriptBase.h"
#include "Engine/Physics3D/BoxCollider.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/BaseWeaponController.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/UIMgr.h"
#include "MainGame/Scripts/UI/UIGameplayCitySmash.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "MainGame/Scripts/Manager/GameDataMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/CitySmash/CityFixture.h"

namespace {

using CitySmash::CitySmashMgr;

// A weapon that records the start call it gets.
class RecordingWeapon : public CitySmash::BaseWeaponController {
public:
    static inline std::vector<glm::vec3> starts;
    // Does nothing but record, so the weapon stays where it was spawned and its position can be
    // checked afterwards.
    void StartAt(const glm::vec3& target) override { starts.push_back(target); }
};

// Marks are indexed by the weapon's enum value and hold the game time of its last shot, or -1000
// when it has none.
float Mark(CitySmashMgr* m, WeaponCitySmash w) { return m->last_mark_spawns[size_t(w)]; }

class CityWeaponsTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        RecordingWeapon::starts.clear();
        Enter();
        // Taps land on a plain concrete block of the first city.
        target = {0.5f, 0, 0.5f};
        // The target is the middle of this block's top face: the block spans y from -1 to 0, and x
        // and z from 0 to 1.
        ASSERT_EQ(ground().GetBlock({0, -1, 0}), 17);
    }
    // Writes the selection directly, so the screen's ad locks play no part in these tests.
    void Select(WeaponCitySmash w) { vars().weaponCitySmashSelected = w; }
    // One frame that ends on a whole multiple of `dt`, so that later frames of `dt` add up exactly.
    static void AlignClock(double dt) {
        const double t = Engine::Time::time();
        // With dt = 0.125 and t = 1.3, ceil(10.4) = 11 gives 1.375, and one more dt ends the frame
        // at 1.5 after a step of 0.2. The extra dt keeps the step above zero when t is already a
        // multiple.
        Step(std::ceil(t / dt) * dt - t + dt);
    }
    // Frames of exactly `dt` until the next one starts at game time `t`.
    void RunUntilNextFrameAt(double t, double dt) {
        while (Engine::Time::time() + dt < t - 1e-9) Step(dt);
    }
    glm::vec3 target;
};

TEST_F(CityWeaponsTest, AWeaponFiresOnlyOnceItsIntervalHasStrictlyPassed) {
    Select(WeaponCitySmash::Thunder);
    // An eighth of a second is exact in binary, so frame times add up without rounding and a tap
    // can land exactly on the interval's end.
    const double dt = 0.125;
    AlignClock(dt);
    TapWorld(target, dt);
    const float first = Mark(mgr, WeaponCitySmash::Thunder);
    EXPECT_GT(first, 0);
    // A tap exactly one interval later does nothing.
    RunUntilNextFrameAt(first + 1.0, dt);
    // Exactly 1 s has passed here. The comparison is strict, so the weapon stays silent until the
    // following frame.
    TapWorld(target, dt);
    EXPECT_EQ(Mark(mgr, WeaponCitySmash::Thunder), first);
    // The next frame's tap fires.
    TapWorld(target, dt);
    EXPECT_GT(Mark(mgr, WeaponCitySmash::Thunder), first + 1.0f);

    // Paused time does not count.
    const float second = Mark(mgr, WeaponCitySmash::Thunder);
    Engine::Time::SetTimeScale(0);
    // Three seconds of frames, three times the interval, pass while game time stands still, so the
    // tap after the pause is still too early.
    Run(3, dt);
    Engine::Time::SetTimeScale(1);
    TapWorld(target, dt);
    EXPECT_EQ(Mark(mgr, WeaponCitySmash::Thunder), second);
}

TEST_F(CityWeaponsTest, TapsThatMissOrAreNotAloneOrPickNothingChangeNoMark) {
    Select(WeaponCitySmash::Thunder);
    // Taken while the ground is there and reused below, so that the cases differ only in what
    // should stop the tap.
    const glm::vec3 s = mgr->maincam->WorldToScreenPoint(target);
    // The whole view is ground: a tap misses once the ground is gone.
    ground().Clear();
    Tap({s.x, s.y});
    EXPECT_EQ(Mark(mgr, WeaponCitySmash::Thunder), -1000);
    GameMgr::instance->gameEvents->onRestartCityDestroy();
    // The rebuilt ground needs a few frames to get its colliders. Without them the next tap would
    // miss, and the two-finger case would pass for the wrong reason.
    Frames(4);
    // Two fingers.
    Engine::InputEvent other;
    // A second pointer goes down 40 pixels to the right and stays down while the first one taps.
    other.kind = Engine::InputEvent::Kind::PointerDown;
    other.pointerId = 1;
    other.position = {s.x + 40, s.y};
    Engine::Input::QueueEvent(other);
    Tap({s.x, s.y});
    EXPECT_EQ(Mark(mgr, WeaponCitySmash::Thunder), -1000);
    // The finger must be lifted again, or it would also be what stops the taps in the cases that
    // follow.
    other.kind = Engine::InputEvent::Kind::PointerUp;
    Engine::Input::QueueEvent(other);
    Step();
    // Nothing selected.
    Select(WeaponCitySmash::None);
    TapWorld(target);
    for (float m : mgr->last_mark_spawns) EXPECT_EQ(m, -1000);
    // Over a control: the screen's pause button.
    Select(WeaponCitySmash::Thunder);
    Engine::Transform* pause = TransformUltil::FindTransformRecursive(
        GameMgr::instance->uiMgr->uiGameplayCitySmash->transform(), "bt_pause");
    ASSERT_NE(pause, nullptr);
    glm::vec3 corners[4];
    pause->gameObject()->GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their average is the middle of the button.
    Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    EXPECT_EQ(Mark(mgr, WeaponCitySmash::Thunder), -1000);
}

TEST_F(CityWeaponsTest, AWeaponWithoutATemplateLogsOnceAndStaysReady) {
    Select(WeaponCitySmash::Rocket);
    // Points the weapon at a resource that does not exist, so that loading its template fails.
    prefabs().dictWeaponsCitySmash[WeaponCitySmash::Rocket].resoucePath = "WeaponsCTS/NoSuchRocket";
    Engine::LogCapture log;
    TapWorld(target);
    Run(1.5);
    TapWorld(target);
    // There were two taps, 1.5 s apart, but the problem is logged only for the first.
    EXPECT_EQ(log.Count("Rocket has no template"), 1);
    // The mark stays untouched, so a failed spawn does not use up the weapon's interval.
    EXPECT_EQ(Mark(mgr, WeaponCitySmash::Rocket), -1000);
}

TEST_F(CityWeaponsTest, ATemplateWeaponSpawnsAtItsRuleGetsTheTapAndLeavesOnRestart) {
    auto tmpl = Engine::GameObject::CreateTemplate("Bomber");
    tmpl->AddComponent<RecordingWeapon>();
    // Puts the recording template in place of the real bomber, so the tap spawns an object the
    // test can inspect.
    prefabs().dictWeaponsCitySmash[WeaponCitySmash::Bomber]._prefab = tmpl;
    Select(WeaponCitySmash::Bomber);
    TapWorld(target);
    ASSERT_EQ(RecordingWeapon::starts.size(), 1u);
    // The point comes from a ray through the tapped screen position, so it meets the target only
    // within a small tolerance.
    EXPECT_NEAR(glm::distance(RecordingWeapon::starts[0], target), 0, 0.05f);
    Engine::GameObject* bomber = SimplePool::GetLastActiveobj(tmpl.get());
    ASSERT_NE(bomber, nullptr);
    const glm::vec3 p = bomber->transform()->position();
    // Only the distance from the y axis is checked, not the direction: (120, 75, 160) would pass
    // just as (200, 75, 0) would.
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 200, 1e-3);
    EXPECT_FLOAT_EQ(p.y, 75);
    ASSERT_NE(GameMgr::instance->uiMgr->uiGameplayCitySmash, nullptr);
    // The screen's cooldown for the weapon has started.
    const int row = GameMgr::instance->gameDataMgr->newIndexWeaponCityDestroy.at(WeaponCitySmash::Bomber);
    ASSERT_NE(GameMgr::instance->uiMgr->uiGameplayCitySmash->Overlay(row), nullptr);
    // Just under full is allowed, as the countdown may already have run for a frame.
    EXPECT_GT(GameMgr::instance->uiMgr->uiGameplayCitySmash->Overlay(row)->fillAmount(), 0.9f);

    GameMgr::instance->gameEvents->onRestartCityDestroy();
    // The pooled object is switched off, not destroyed, so the pointer can still be read.
    EXPECT_FALSE(bomber->activeSelf());
    // A restart makes every weapon ready again (once the rebuilt ground has its colliders).
    Frames(4);
    TapWorld(target);
    EXPECT_EQ(RecordingWeapon::starts.size(), 2u);
}

TEST_F(CityWeaponsTest, EarthquakeRaisesItsEventEveryTenthShakeUpdateAndPutsTheContainerBack) {
    std::vector<long long> frames;
    std::vector<float> strengths;
    // The handler writes to local variables by reference, so it has to be removed before the test
    // returns.
    auto key = GameMgr::instance->gameEvents->onEarthQuake.Add([&](float s) {
        frames.push_back(Engine::Time::frameCount());
        strengths.push_back(s);
    });
    Select(WeaponCitySmash::EarthQuake);
    Engine::Transform* container = mgr->CameraContainer();
    TapWorld(target);
    const long long start = Engine::Time::frameCount();
    bool moved = false;
    float far = 0;
    for (int i = 0; i < 7 * 60; ++i) {
        Step();
        const glm::vec3 off = container->position() - mgr->defContainCampos;
        if (glm::length(off) > 0) moved = true;
        // Keeps the largest offset on a single axis, because the shake is limited to 0.3 per axis;
        // the length of the offset may be greater.
        far = std::max({far, std::abs(off.x), std::abs(off.y), std::abs(off.z)});
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(far, 0.3f + 1e-4f);
    // An exact comparison: the container must be put back on its rest position, not just eased
    // close to it.
    EXPECT_EQ(container->position(), mgr->defContainCampos);
    // About one event every ten frames for six seconds, ten updates apart.
    ASSERT_GE(frames.size(), 30u);
    // At 60 frames a second, six seconds are 360 frames and about 36 events. The bounds leave room
    // at both ends, while the gaps are checked exactly below.
    EXPECT_LE(frames.size(), 37u);
    EXPECT_LE(frames[0] - start, 10);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 10);
    for (float s : strengths) EXPECT_EQ(s, 25);
    GameMgr::instance->gameEvents->onEarthQuake.Remove(key);
}

TEST_F(CityWeaponsTest, ARestartMidShakeStopsItWhereItIs) {
    int events = 0;
    auto key = GameMgr::instance->gameEvents->onEarthQuake.Add([&](float) { ++events; });
    Select(WeaponCitySmash::EarthQuake);
    TapWorld(target);
    Run(2, 1.0 / 60);
    GameMgr::instance->gameEvents->onRestartCityDestroy();
    const int seen = events;
    Engine::Transform* container = mgr->CameraContainer();
    // Read after the restart: the container is expected to stay at this offset, not to return to
    // its rest position.
    const glm::vec3 held = container->position();
    // Longer than the four seconds the shake had left, so an update that outlived the restart
    // would show up as an event or a move.
    Run(6, 1.0 / 60);
    EXPECT_EQ(events, seen);
    EXPECT_EQ(container->position(), held);
    const glm::vec3 off = held - mgr->defContainCampos;
    EXPECT_LE(std::max({std::abs(off.x), std::abs(off.y), std::abs(off.z)}), 0.3f + 1e-4f);
    GameMgr::instance->gameEvents->onEarthQuake.Remove(key);
}

TEST_F(CityWeaponsTest, ThunderDrawsItsBoltLeavesTheEffectAndCarvesThePoint) {
    Select(WeaponCitySmash::Thunder);
    Engine::LightningBoltPrefabScriptBase* bolt = mgr->thunderWeapon;
    ASSERT_NE(bolt, nullptr);
    // The counter keeps running across strikes, so only its growth since this point belongs to the
    // tap.
    const int before = bolt->boltsDrawn();
    TapWorld(target);
    Run(0.2, 1.0 / 60);
    EXPECT_EQ(bolt->boltsDrawn() - before, 4);
    const auto points = bolt->lastBoltPoints();
    ASSERT_GE(points.size(), 2u);
    EXPECT_NEAR(points.front().x, target.x, 0.05f);
    // The bolt starts at height 90 straight above the target and its last point is the tapped one,
    // so the points run from the sky down.
    EXPECT_FLOAT_EQ(points.front().y, 90);
    EXPECT_NEAR(glm::distance(points.back(), target), 0, 0.05f);
    Engine::GameObject* effect = SimplePool::GetLastActiveobj(prefabs().GetPrefab(PrefabName::EffectThunderStrike).get());
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(glm::distance(effect->transform()->position(), target), 0, 0.05f);
    // Carved: the top and the layer below it are gone at the point.
    EXPECT_EQ(ground().GetBlock({0, -1, 0}), -1);
    EXPECT_EQ(ground().GetBlock({0, -2, 0}), -1);
    // The effect goes back to the pool by itself.
    Run(1.5);
    EXPECT_FALSE(effect->activeSelf());
}

} // namespace
