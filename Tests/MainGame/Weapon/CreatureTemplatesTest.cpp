/*
 * Runs the creature templates as loaded from the resources, first checking their structure and
 * then letting each of five creatures act on a test planet. Load turns warnings and errors logged
 * while loading into test failures, and its result feeds the spawn calls. A behaviour test fills
 * the planet if it needs one, loads the creature, registers its shot templates where it has them,
 * spawns it, starts its move and steps time. The outcome is then read from the recorded dig calls,
 * from the pool or from the blocks that remain.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Resources/Resources.h"
#include "MainGame/Scripts/Weapon/BulletUxie.h"
#include "MainGame/Scripts/Weapon/ButterFlyController.h"
#include "MainGame/Scripts/Weapon/PollenCubeController.h"
#include "MainGame/Scripts/Weapon/RobotController.h"
#include "MainGame/Scripts/Weapon/SpaceOctopusController.h"
#include "MainGame/Scripts/Weapon/SpaceWormController.h"
#include "MainGame/Scripts/Weapon/UxieController.h"
#include "Tests/MainGame/Weapon/CreatureFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;

class CreatureTemplatesTest : public CreatureFixture {
protected:
    // Captures the log for the duration of the load and reports each line that is not of the plain
    // Log type. ADD_FAILURE does not stop the test and the handle is returned as it came, so
    // callers assert on it before they use it.
    static std::shared_ptr<GameObject> Load(const std::string& path) {
        Engine::LogCapture log;
        auto t = Engine::Resources::Load<GameObject>(path);
        for (const auto& line : log.Lines()) {
            if (line.type != Engine::LogType::Log) ADD_FAILURE() << path << ": " << line.text;
        }
        return t;
    }
};

TEST_F(CreatureTemplatesTest, EveryTemplateLoadsWithItsControllerLayerAndParts) {
    struct Case {
        const char* path;
        const char* layer;
        std::function<bool(const GameObject&)> has;
        std::vector<const char*> parts;
    };
    // Turns a component type into a check that can be stored in the table. The argument is a typed
    // null pointer that only carries the type T and is never dereferenced; the returned lambda
    // captures nothing.
    auto is = [](auto* probe) {
        using T = std::remove_pointer_t<decltype(probe)>;
        return [](const GameObject& go) { return go.GetComponent<T>() != nullptr; };
    };
    const Case cases[] = {
        {"Weapons/Uxie", "Weapon", is((UxieController*)nullptr), {"model", "trContainBullet"}},
        {"Bullets/BulletUxie", "Bullet", is((BulletUxie*)nullptr), {"model"}},
        {"Weapons/ButterFly", "Weapon", is((ButterFlyController*)nullptr),
         {"model", "trPointAttackLeft", "trPointAttackRight", "pointDirection"}},
        {"Weapons/PollenCube", "Bullet", is((PollenCubeController*)nullptr), {"model"}},
        {"Weapons/Robot", "Weapon", is((RobotController*)nullptr),
         {"Leg1", "Leg2", "pointGunLeft", "pointGunRight", "pointGunMid"}},
        {"Bullets/SmallBulletRobot", "Bullet", is((BaseBullet*)nullptr), {"model"}},
        {"Bullets/RocketRobot", "Bullet", is((BaseBullet*)nullptr), {"model"}},
        {"Weapons/Octopus", "Weapon", is((SpaceOctopusController*)nullptr), {"model", "Legs", "Rig"}},
        {"Weapons/SpaceWorm", "Weapon", is((SpaceWormController*)nullptr), {"HeadRig", "Armature", "effectDig"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto t = Load(c.path);
        ASSERT_TRUE(t);
        EXPECT_TRUE(c.has(*t));
        EXPECT_EQ(t->layer(), Layer(c.layer));
        for (const char* part : c.parts) EXPECT_TRUE(t->transform()->Find(part)) << part;
        // A body is optional here, but one that exists must have gravity off.
        if (auto* body = t->GetComponent<Engine::Rigidbody>()) {
            EXPECT_FALSE(body->useGravity());
        }
    }
}

TEST_F(CreatureTemplatesTest, TheShippedPixieDigsOneHolePerSlotUnderItself) {
    FillPlanet(30);
    auto t = Load("Weapons/Uxie");
    ASSERT_TRUE(t);
    // The expected number of holes is read from the template, so adding or removing a slot changes
    // the expectation with it. The check for more than zero keeps an empty container from passing
    // with no digs.
    const int slots = t->transform()->Find("trContainBullet")->childCount();
    ASSERT_GT(slots, 0);
    auto* pixie = SpawnAt<UxieController>(t, {0, 0, 130});
    pixie->StartMoving({0, 0, 30});
    StepSeconds(12);
    ASSERT_EQ(int(calls.size()), slots);
    for (const auto& c : calls) {
        EXPECT_FLOAT_EQ(c.radius, 2);
        // The face under the ring is at z 29.8; a trigger hears the chunk a frame or two in.
        EXPECT_GT(c.position.z, 24) << "on the planet's face under the Pixie";
        EXPECT_LT(c.position.z, 31);
    }
}

TEST_F(CreatureTemplatesTest, TheShippedButterFlyDropsItsPollenFromItsAttackAnimation) {
    auto t = Load("Weapons/ButterFly");
    ASSERT_TRUE(t);
    auto pollen = Load("Weapons/PollenCube");
    // The pollen has to be registered before the flight starts, and the same handle is kept to ask
    // the pool about it at the end.
    UseTemplate(PrefabName::PollenCube, pollen);
    auto* fly = SpawnAt<ButterFlyController>(t, {0, 0, 150});
    fly->StartMoving({0, 0, 30});
    StepSeconds(9);
    EXPECT_FALSE(fly->gameObject()->activeSelf());
    EXPECT_TRUE(SimplePool::GetLastActiveobj(pollen)) << "pollen in flight";
}

} // namespace
} // namespace WeaponTest

namespace WeaponTest {
namespace {

TEST_F(CreatureTemplatesTest, TheShippedRobotDigsThePlanetWithItsBullets) {
    FillPlanet(50);
    auto t = Load("Weapons/Robot");
    ASSERT_TRUE(t);
    // Both shot kinds are registered before the robot is spawned, so whichever it fires comes from
    // the loaded templates.
    UseTemplate(PrefabName::SmallBulletRobot, Load("Bullets/SmallBulletRobot"));
    UseTemplate(PrefabName::RocketRobot, Load("Bullets/RocketRobot"));
    auto* robot = SpawnAt<RobotController>(t, {0, 0, 150});
    robot->Apear({0, 0, 50});
    StepSeconds(10);
    ASSERT_TRUE(robot->landed());
    EXPECT_FALSE(calls.empty()) << "its shots reached the planet";
}

} // namespace
} // namespace WeaponTest

namespace WeaponTest {
namespace {

TEST_F(CreatureTemplatesTest, TheShippedOctopusHoversAt53OverItsTargetAndDigsUnderItsLegs) {
    FillPlanet(35);
    auto t = Load("Weapons/Octopus");
    ASSERT_TRUE(t);
    // The vector (1, 2, -2) has length 3, so u is a third of it and the hover point 53u is about
    // (17.7, 35.3, -35.3). A direction off the axes exposes code that works along one axis only.
    const glm::vec3 u = glm::normalize(glm::vec3(1, 2, -2));
    auto* o = SpawnAt<SpaceOctopusController>(t, 150.0f * u);
    o->StartMove(53.0f * u);
    StepSeconds(SpaceOctopusController::kApproach);
    EXPECT_LT(glm::length(o->transform()->position() - 53.0f * u), 1e-3f);
    EXPECT_TRUE(calls.empty());
    // The approach is already spent, so this brings the total to 20 s. Splitting the time proves
    // that no dig happens before arrival.
    StepSeconds(20 - SpaceOctopusController::kApproach);
    ASSERT_FALSE(calls.empty()) << "its strikes reached the planet";
    for (const auto& c : calls) {
        // The limit is 37.8: the planet's 35, the ball's 1, and 1.8 for a block, just over the
        // 1.73 diagonal of a unit cube.
        EXPECT_LT(glm::length(c.position), 35 + 1 + 1.8f) << "its ball of 1 reaching a block of the planet";
        EXPECT_LT(glm::length(c.position - 53.0f * u), 40) << "under the octopus";
    }
}

TEST_F(CreatureTemplatesTest, TheShippedWormDigsInWhereItEntersAndOnThroughTheCore) {
    FillPlanet(35);
    auto t = Load("Weapons/SpaceWorm");
    ASSERT_TRUE(t);
    auto* w = SpawnAt<SpaceWormController>(t, {0, 0, 170});
    w->StartMove();
    const int before = CountBlocks();
    // The loop is capped at 60 s of frames, so a worm that never finishes fails the next check
    // instead of hanging the run.
    for (int i = 0; i < 90 * 60 && w->gameObject()->activeSelf(); ++i) Step();
    EXPECT_FALSE(w->gameObject()->activeSelf()) << "pooled at the end of its path";
    EXPECT_LT(CountBlocks(), before);
    bool entry = false, core = false;
    for (const auto& c : calls) {
        // Both flags gather over all the calls. One dig cannot set both, since z above 30 already
        // puts it more than 30 from the centre, so the worm needs at least two digs far apart.
        entry |= c.position.z > 30 && glm::length(glm::vec2(c.position.x, c.position.y)) < 8;
        core |= glm::length(c.position) < 15;
    }
    EXPECT_TRUE(entry) << "a hole where it entered";
    EXPECT_TRUE(core) << "and on through the core";
    // Only one of the two outermost blocks on the axis has to be gone, which leaves room for the
    // exact depth of the first bite.
    EXPECT_FALSE(Solid({0.5f, 0.5f, 34.5f}) && Solid({0.5f, 0.5f, 33.5f})) << "the entry is open";
}

} // namespace
} // namespace WeaponTest
