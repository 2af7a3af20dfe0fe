/*
 * Runs robots through a whole visit, from descent and landing through hops and firing to the
 * flight out and back to the pool, and checks each stage against simulated time. Robots are
 * spawned from a template built in code, and their shots are read back from the spawn log by label
 * and position. Most tests let the draws fall as they may and check only times and limits; the
 * fire table test queues them to force each gun in turn.
 */
#include <gtest/gtest.h>

#include "Engine/Core/RandomScript.h"

#include "MainGame/Scripts/Weapon/RobotController.h"
#include "Tests/MainGame/Weapon/CreatureFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;

class RobotControllerTest : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        // Each shot prefab gets its own label, which is how the log tells small bullets from
        // rockets.
        UseTemplate(PrefabName::SmallBulletRobot, Effect("SmallShot"));
        UseTemplate(PrefabName::RocketRobot, Effect("Rocket"));
    }
    // Builds a template with the legs, gun points and animation states that the tests look up by
    // name. The stay is counted from the call to Apear and includes the descent; the hop is the
    // length of one random move.
    std::shared_ptr<GameObject> Robot(float stay, float hop) {
        auto t = Engine::GameObject::CreateTemplate("Robot");
        t->SetLayer(Layer(LayermaskMgr::Layer_Weapon));
        for (const char* part : {"Leg1", "Leg2", "pointGunLeft", "pointGunRight", "pointGunMid"}) Child(t, part);
        AddAnimator(t, {{"Idle", ""}, {"Robot_Gun_Left_Attack", ""}, {"Robot_Gun_Right_Attack", ""},
                        {"Robot_Gun_Mid_Attack", ""}});
        auto* robot = t->AddComponent<RobotController>();
        robot->timeMoveAndAttack = stay;
        robot->durationMoveRandom = hop;
        keep.push_back(t);
        return t;
    }
    // Two unit quaternions describe the same rotation when their dot product is 1 or -1, hence the
    // inner abs. The tolerance lets through about 1.6 degrees; a leg turned by 10 degrees gives
    // cos 5 = 0.996 and fails.
    static bool AtRest(const Engine::Transform* leg) {
        return std::abs(std::abs(glm::dot(leg->localRotation(), glm::quat(1, 0, 0, 0))) - 1) < 1e-4f;
    }
    static int Shots() { return SpawnLog::Count("SmallShot") + SpawnLog::Count("Rocket"); }
    std::vector<std::shared_ptr<GameObject>> keep;
};

TEST_F(RobotControllerTest, LandsUnder55TurnsHopsFiresAndLeavesOnTime) {
    auto* robot = SpawnAt<RobotController>(Robot(15, 3), {0, 0, 150});
    GameObject* go = robot->gameObject();
    const double t0 = Now();
    robot->Apear({0, 0, 30});
    while (!robot->landed() && Now() - t0 < 5) Step();
    ASSERT_TRUE(robot->landed());
    const float landedAt = go->transform()->position().z;
    EXPECT_LT(landedAt, 55);
    // The way from 150 to 30 takes 4 s, so 30 units a second, and the bound allows three frames of
    // travel below 55. With frames of 1/90 s that is 1 unit.
    EXPECT_GT(landedAt, 55 - 120.0f / 4 * float(kFrame) * 3) << "the first update under 55";
    Step();
    EXPECT_NEAR(go->transform()->position().z, landedAt, 1e-4) << "the landing ends there";

    // Turn 0.5 s, then 3 s before the first shot.
    StepSeconds(0.5 + 3 - 0.1);
    EXPECT_EQ(Shots(), 0);
    StepSeconds(0.2);
    EXPECT_GE(Shots(), 1);
    for (const auto& e : SpawnLog::entries) EXPECT_GT(glm::length(e.position), 50) << "from a gun point on the face";

    // Hops stay 55..60 from the centre; legs at rest when each hop ends.
    while (Now() - t0 < 14.5) {
        Step();
        const float r = glm::length(go->transform()->position());
        EXPECT_LT(r, 61);
        EXPECT_GT(r, 30);
    }
    // Moves to one frame past the 15 s stay, whatever the loop above has used up, so the shot
    // count is taken just after the departure begins.
    StepSeconds(15 - (Now() - t0) + kFrame);
    const int fired = Shots();
    EXPECT_TRUE(AtRest(go->transform()->Find("Leg1")));
    EXPECT_TRUE(AtRest(go->transform()->Find("Leg2")));
    EXPECT_TRUE(Playing(go, "Idle"));
    StepSeconds(3);
    EXPECT_EQ(Shots(), fired) << "firing stops at the departure";
    // With the 3 s above this makes 5.6 s, just over the turn and the flight out. The pooled
    // object keeps its last position, so its distance can still be read.
    StepSeconds(2.6);
    EXPECT_FALSE(go->activeSelf()) << "0.5 s turn and 5 s out";
    EXPECT_NEAR(glm::length(go->transform()->position()), 140, 0.5);
}

TEST_F(RobotControllerTest, AShortHopBringsTheLegsBackWithoutANegativeDelay) {
    auto* robot = SpawnAt<RobotController>(Robot(30, 1.2f), {0, 0, 150});
    GameObject* go = robot->gameObject();
    robot->Apear({0, 0, 30});
    // At 30 units a second the 95 units from 150 down to 55 take about 3.2 s, so the robot has
    // landed by now.
    StepSeconds(3.5);
    ASSERT_TRUE(robot->landed());
    StepSeconds(8);
    // 1.2 s hops: the swing back starts right after the swing out (no negative delay).
    int rests = 0;
    for (int i = 0; i < 400; ++i) {
        Step();
        rests += AtRest(go->transform()->Find("Leg1"));
    }
    EXPECT_GT(rests, 0) << "the leg comes back between hops";
}

TEST_F(RobotControllerTest, ALandingThatEndsFarOutNeverFiresAndStillLeaves) {
    auto* robot = SpawnAt<RobotController>(Robot(6, 3), {0, 0, 150});
    GameObject* go = robot->gameObject();
    robot->Apear({0, 0, 80});
    StepSeconds(5.9);
    EXPECT_FALSE(robot->landed());
    EXPECT_NEAR(go->transform()->position().z, 80, 1e-3);
    // Brings the total to 11.9 s, past the 6 s stay, the 0.5 s turn and the 5 s flight, which end
    // at 11.5 s.
    StepSeconds(6);
    EXPECT_EQ(Shots(), 0);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(RobotControllerTest, APlanetResetStopsItsFiring) {
    auto* robot = SpawnAt<RobotController>(Robot(30, 3), {0, 0, 150});
    robot->Apear({0, 0, 30});
    // The first shot is due at about 6.7 s: 3.2 s down, 0.5 s turning and 3 s waiting. The reset
    // comes just before it, and the 6 s that follow would include it.
    StepSeconds(6);
    ResetPlanet();
    EXPECT_FALSE(robot->gameObject()->activeSelf());
    const int fired = Shots();
    StepSeconds(6);
    EXPECT_EQ(Shots(), fired);
}

TEST_F(RobotControllerTest, TheFireTableSplitsItsDrawIntoLeftRightAndMiddleGuns) {
    struct Case {
        int r, n;
        const char *shot, *gun, *anim;
        int shots;
    };
    // The rows sit on both edges of each gun's range: 0 to 29, 30 to 59 and 60 to 99. The second
    // draw sets the length of a side gun's burst, while the middle gun fires one rocket even with
    // 5 queued.
    const Case cases[] = {
        {0, 3, "SmallShot", "pointGunLeft", "Robot_Gun_Left_Attack", 3},
        {29, 5, "SmallShot", "pointGunLeft", "Robot_Gun_Left_Attack", 5},
        {30, 5, "SmallShot", "pointGunRight", "Robot_Gun_Right_Attack", 5},
        {59, 3, "SmallShot", "pointGunRight", "Robot_Gun_Right_Attack", 3},
        {60, 5, "Rocket", "pointGunMid", "Robot_Gun_Mid_Attack", 1},
        {99, 5, "Rocket", "pointGunMid", "Robot_Gun_Mid_Attack", 1},
    };
    auto t = Robot(60, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        // Cleared for each row, so a draw that one row leaves unused cannot reach the next.
        Engine::RandomScript::Clear();
        Engine::RandomScript::Queue(0, 100, {c.r});
        Engine::RandomScript::Queue(3, 6, {c.n});
        SpawnLog::entries.clear();
        auto* robot = SpawnAt<RobotController>(t, {0, 0, 150});
        GameObject* go = robot->gameObject();
        // Moves the gun points at least 1.4 units apart, so the 0.05 limit below can tell which
        // one fired.
        go->transform()->Find("pointGunLeft")->SetLocalPosition({-1, 0, 0});
        go->transform()->Find("pointGunRight")->SetLocalPosition({1, 0, 0});
        go->transform()->Find("pointGunMid")->SetLocalPosition({0, 1, 0});
        const Engine::Transform* gun = go->transform()->Find(c.gun);
        robot->Apear({0, 0, 30});
        std::vector<double> times;
        const double t0 = Now();
        // Stops 1.5 s after the first shot, or after 10 s without one. A burst of five lasts 0.4
        // s, so a surplus shot would still be caught by the count.
        while (Now() - t0 < 10 && (times.empty() || Now() - times.front() < 1.5)) {
            const size_t before = SpawnLog::entries.size();
            Step();
            for (size_t i = before; i < SpawnLog::entries.size(); ++i) {
                times.push_back(Now());
                EXPECT_EQ(SpawnLog::entries[i].label, c.shot);
                EXPECT_LT(glm::distance(SpawnLog::entries[i].position, gun->position()), 0.05f) << "from " << c.gun;
                EXPECT_TRUE(Playing(go, c.anim));
            }
        }
        ASSERT_EQ(int(times.size()), c.shots);
        // Shots can only appear on a frame, so the 0.1 s spacing may be off by up to one and a
        // half frames.
        for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.1, 1.5 * kFrame);
        ResetPlanet();
    }
    Engine::RandomScript::Clear();
}

} // namespace
} // namespace WeaponTest
