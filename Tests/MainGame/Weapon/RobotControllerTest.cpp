#include <gtest/gtest.h>

#include "MainGame/Scripts/Weapon/RobotController.h"
#include "Tests/MainGame/Weapon/CreatureFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;

class RobotControllerTest : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        UseTemplate(PrefabName::SmallBulletRobot, Effect("SmallShot"));
        UseTemplate(PrefabName::RocketRobot, Effect("Rocket"));
    }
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
    StepSeconds(15 - (Now() - t0) + kFrame);
    const int fired = Shots();
    EXPECT_TRUE(AtRest(go->transform()->Find("Leg1")));
    EXPECT_TRUE(AtRest(go->transform()->Find("Leg2")));
    EXPECT_TRUE(Playing(go, "Idle"));
    StepSeconds(3);
    EXPECT_EQ(Shots(), fired) << "firing stops at the departure";
    StepSeconds(2.6);
    EXPECT_FALSE(go->activeSelf()) << "0.5 s turn and 5 s out";
    EXPECT_NEAR(glm::length(go->transform()->position()), 140, 0.5);
}

TEST_F(RobotControllerTest, AShortHopBringsTheLegsBackWithoutANegativeDelay) {
    auto* robot = SpawnAt<RobotController>(Robot(30, 1.2f), {0, 0, 150});
    GameObject* go = robot->gameObject();
    robot->Apear({0, 0, 30});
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
    StepSeconds(6);
    EXPECT_EQ(Shots(), 0);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(RobotControllerTest, APlanetResetStopsItsFiring) {
    auto* robot = SpawnAt<RobotController>(Robot(30, 3), {0, 0, 150});
    robot->Apear({0, 0, 30});
    StepSeconds(6);
    ResetPlanet();
    EXPECT_FALSE(robot->gameObject()->activeSelf());
    const int fired = Shots();
    StepSeconds(6);
    EXPECT_EQ(Shots(), fired);
}

} // namespace
} // namespace WeaponTest
