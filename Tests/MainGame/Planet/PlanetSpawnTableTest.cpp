/*
 * Checks the table that turns a planet shot into spawned weapons. `Plan` gives positions,
 * rotations and targets without creating objects, while `Spawn` creates them and runs each
 * weapon's start call. The random draws come from scripted queues, so every expected value can be
 * worked out by hand. The start calls live in a table shared by the whole program, so each test
 * leaves it empty.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetSpawnTable.h"
#include "MainGame/Scripts/Manager/ScreenComponentTypes.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "Tests/MainGame/Planet/ScriptedPlanetDraws.h"
#include "Tests/MainGame/WorldFixture.h"

namespace {

using W = WeaponType;

class PlanetSpawnTableTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The hit lies on the -z axis, so the unit vector from the origin to it is simply (0, 0,
        // -1).
        shot.hit = {0, 0, -30};
        shot.spawnPoint = {0, -10, -150};
        shot.spawnRotation = Engine::Transform::FromEuler({10, 20, 0});
        shot.spawnUp = {0, 1, 0};
    }
    void TearDown() override {
        // Clears slots 0 to 18, whether a test set a call itself or registered the game's own.
        for (int i = 0; i < 19; ++i) PlanetSpawnTable::SetStartCall(static_cast<W>(i), {});
        WorldFixture::TearDown();
    }
    // Draws are taken from the queues in order, so a test fills them before calling this.
    std::vector<PlanetWeaponSpawn> Plan(W w) {
        shot.weapon = w;
        return PlanetSpawnTable::Plan(shot, prefabs, draws);
    }
    static void ExpectNear(glm::vec3 a, glm::vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
    PrefabsMgr prefabs{nullptr};
    ScriptedPlanetDraws draws;
    PlanetShot shot;
};

// Every weapon's position, rotation and target with the disc at (0.5, -0.5) and the ball at
// (0.1, 0.2, -0.3); u = (0, 0, -1).
TEST_F(PlanetSpawnTableTest, EveryWeaponButTheBlackHoleHasItsStartCallOnceTheGameIsRegistered) {
    ScreenComponentTypes::Register();
    for (int w = 1; w < 19; ++w) {
        // The black hole starts on its own activation.
        EXPECT_EQ(bool(PlanetSpawnTable::GetStartCall(static_cast<W>(w))), static_cast<W>(w) != W::BlackHole)
            << EnumNames::ToString(static_cast<W>(w));
    }
}

TEST_F(PlanetSpawnTableTest, EachWeaponSpawnsWhereTheTableSays) {
    const glm::vec3 sp = shot.spawnPoint, hit = shot.hit, u{0, 0, -1};
    const glm::vec3 disc{0.5f, -0.5f, 0}, ball{0.1f, 0.2f, -0.3f};
    // The midpoint between hit and spawn point: (0, -5, -90) with the values from set-up.
    const glm::vec3 half = hit + (sp - hit) * 0.5f;
    struct Case {
        W weapon;
        glm::vec3 position, target;
    } cases[] = {
        {W::BigRocket, sp, hit},
        {W::Meteorite, sp + disc, hit},
        {W::WarShip1, sp + 3.f * disc, half},
        {W::Bomb, sp + ball, hit},
        {W::SpaceWorm, sp + 3.f * disc, hit},
        {W::BlackHole, hit, hit},
        {W::Octopus, 150.f * u, 53.f * u},
        {W::ButterFly, sp + 3.f * ball, half},
        {W::Pixie, 130.f * u + 3.f * ball, hit},
        {W::DigMachine, sp + 3.f * ball, hit},
        {W::Robot, sp + 3.f * ball, hit},
        {W::ShipSaw, sp + 3.f * ball, hit},
        {W::LaserShip1, 130.f * u, hit},
        {W::Mothership, {-200, 0, 0}, hit},
        {W::Ship6, sp, hit},
        {W::ThunderShip, 130.f * u, hit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumNames::ToString(c.weapon)));
        // Refilled for each case, since weapons differ in which queues they use and leftovers
        // would shift the next one's draws.
        draws.discs = {glm::vec2(disc)};
        draws.balls = {ball};
        // Used as the three Euler angles of `ShipSaw`, whose expected rotation below is (10, 20,
        // 30).
        draws.ints = {10, 20, 30};
        auto plan = Plan(c.weapon);
        ASSERT_EQ(plan.size(), 1u);
        ExpectNear(plan[0].position, c.position);
        ExpectNear(plan[0].target, c.target);
        // Weapons start unrotated except the two below: `Robot` takes the spawn point's rotation
        // and `ShipSaw` a drawn one.
        glm::quat want(1, 0, 0, 0);
        if (c.weapon == W::Robot) want = shot.spawnRotation;
        if (c.weapon == W::ShipSaw) want = Engine::Transform::FromEuler({10, 20, 30});
        EXPECT_NEAR(std::abs(glm::dot(plan[0].rotation, want)), 1.f, 1e-5f);
        if (c.weapon == W::Mothership) {
            ExpectNear(plan[0].offset, sp);
            ExpectNear(plan[0].up, shot.spawnUp);
        }
    }
    EXPECT_TRUE(Plan(W::None).empty());
}

// The volley's bound is drawn before each rocket; the shower's count once.
TEST_F(PlanetSpawnTableTest, VolleyAndShowerCountsFollowTheirDraws) {
    // Before each rocket a fresh bound is drawn and compared with the number already planned. In
    // the first row 6, 6, 6, 6 let four rockets through, then 4 is not above 4 and ends the
    // volley.
    struct Case {
        std::deque<int> bounds;
        size_t rockets;
    } volleys[] = {
        {{6, 6, 6, 6, 4}, 4},
        {{4, 4, 4, 4, 5, 5}, 5},
        {{5, 5, 5, 5, 6, 6, 6}, 6},
        {{6, 6, 6, 6, 6, 6, 6}, 6},
    };
    for (const auto& v : volleys) {
        draws.ints = v.bounds;
        draws.discs = {{1, 0}};
        draws.balls = {{0, 0, 1}};
        auto plan = Plan(W::SmallRocket);
        EXPECT_EQ(plan.size(), v.rockets);
        // An empty queue proves one draw per comparison, the last one included: six rockets use
        // seven draws.
        EXPECT_TRUE(draws.ints.empty());
        // c = 1.2 * disc, target hit + 3 * ball, offset c.
        ExpectNear(plan[0].position, shot.spawnPoint + glm::vec3(1.2f, 0, 0));
        ExpectNear(plan[0].offset, {1.2f, 0, 0});
        ExpectNear(plan[0].target, shot.hit + glm::vec3(0, 0, 3));
    }
    for (int n : {4, 5, 7}) {
        draws.ints = {n};
        // The counter adds up over all calls, so it is zeroed to count this plan alone.
        draws.intDraws = 0;
        auto plan = Plan(W::MeteoriteShower);
        EXPECT_EQ(plan.size(), size_t(n));
        EXPECT_EQ(draws.intDraws, 1);
    }
}

// Spawned objects are placed and active before their start call; a missing template spawns
// nothing and calls nothing; the big rocket faces the hit.
TEST_F(PlanetSpawnTableTest, SpawnPlacesThenStartsAndSkipsMissingTemplates) {
    // The empty deleter is needed because `Create` hands out an object this pointer does not own
    // and must not free.
    auto prefab = std::shared_ptr<Engine::GameObject>(Engine::GameObject::Create("Rocket"), [](Engine::GameObject*) {});
    // The template is inactive, so an active object in the start call shows that `Spawn` switched
    // it on first.
    prefab->SetActive(false);
    prefabs.dictPrefabs.at(PrefabName::BigRocket)._prefab = prefab;
    int calls = 0;
    PlanetSpawnTable::SetStartCall(W::BigRocket, [&](Engine::GameObject& go, const PlanetWeaponSpawn& s, const PlanetShot&) {
        ++calls;
        EXPECT_TRUE(go.activeSelf());
        ExpectNear(go.transform()->position(), s.position);
        ExpectNear(go.transform()->forward(), glm::normalize(shot.hit - shot.spawnPoint));
    });
    shot.weapon = W::BigRocket;
    EXPECT_EQ(PlanetSpawnTable::Spawn(shot, prefabs, draws), 1);
    EXPECT_EQ(calls, 1);

    // Both the loaded template and its path must go, or the entry could still supply an object.
    // The call count then stays at 1.
    prefabs.dictPrefabs.at(PrefabName::BigRocket)._prefab.reset();
    prefabs.dictPrefabs.at(PrefabName::BigRocket).resoucePath = "Weapons/NoSuchTemplate";
    EXPECT_EQ(PlanetSpawnTable::Spawn(shot, prefabs, draws), 0);
    EXPECT_EQ(calls, 1);
}

} // namespace
