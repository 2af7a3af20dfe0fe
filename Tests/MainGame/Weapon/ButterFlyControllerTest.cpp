/*
 * Flies a butterfly along its whole 8 s path to check the dive, the single pollen attack and the
 * climb, then checks the pollen's random launch and the reuse of a pooled butterfly. The
 * animator's Attack state calls StartAttack through a clip event, and each pollen cube that spawns
 * adds an entry to SpawnLog, so the entry count is the number of cubes dropped. SetUp registers
 * the pollen template before any butterfly is made.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "MainGame/Scripts/Weapon/ButterFlyController.h"
#include "MainGame/Scripts/Weapon/PollenCubeController.h"
#include "Tests/MainGame/Weapon/CreatureFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;

class ButterFlyControllerTest : public CreatureFixture {
protected:
    static constexpr float kPollenSpeed = 30;

    void SetUp() override {
        CreatureFixture::SetUp();
        auto [pollen, p] = Projectile<PollenCubeController>("Pollen", LayermaskMgr::Layer_Bullet, 0.3f, false, true);
        p->speed = kPollenSpeed;
        p->radiusHole = 1.5f;
        Child(pollen, "model");
        pollen->AddComponent<SpawnLog>()->label = "Pollen";
        pollenTemplate = pollen;
        UseTemplate(PrefabName::PollenCube, pollen);
    }
    // A butterfly with two drop points under each wing.
    std::shared_ptr<GameObject> ButterFly() {
        auto t = Engine::GameObject::CreateTemplate("ButterFly");
        t->SetLayer(Layer(LayermaskMgr::Layer_Weapon));
        Child(t, "model");
        for (const char* wing : {"trPointAttackLeft", "trPointAttackRight"}) {
            Engine::GameObject* w = Child(t, wing);
            // Two drop points under each of two wings make the 4 cubes that the tests expect from
            // one attack.
            for (int i = 0; i < 2; ++i) Engine::GameObject::Create("drop", w->transform());
        }
        Child(t, "pointDirection")->transform()->SetLocalRotation(glm::quat(glm::radians(glm::vec3(90, 0, 0))));
        // The first state listed is the default, so the butterfly begins in Gilde. The tests never
        // call StartAttack themselves.
        AddAnimator(t, {{"Gilde", ""}, {"Attack", "StartAttack"}});
        t->AddComponent<ButterFlyController>();
        keep.push_back(t);
        return t;
    }
    std::shared_ptr<GameObject> pollenTemplate;
    std::vector<std::shared_ptr<GameObject>> keep;
};

TEST_F(ButterFlyControllerTest, DivesToTheAttackPointAttacksOnceAndClimbsAwayAlsoAtALowFrameRate) {
    auto t = ButterFly();
    // At 15 frames a second each step covers six times as much time as at 90, so the attack point
    // can be passed between two frames.
    for (double frame : {1.0 / 90, 1.0 / 15}) {
        SCOPED_TRACE(frame);
        SpawnLog::entries.clear();
        const glm::vec3 start(0, 0, 150);
        auto* fly = SpawnAt<ButterFlyController>(t, start);
        GameObject* go = fly->gameObject();
        fly->StartMoving({0, 40, 20});
        const glm::vec3 p1 = fly->targetPosAttack;
        EXPECT_GE(glm::length(p1), 58 - 1e-3);
        EXPECT_LE(glm::length(p1), 62 + 1e-3);
        // The direction is that of the midpoint between start and target: (0, 0, 150) and (0, 40,
        // 20) average to (0, 20, 85). Its distance from the origin varies between 58 and 62.
        EXPECT_NEAR(glm::dot(glm::normalize(p1), glm::normalize(glm::vec3(0, 20, 85))), 1, 1e-5);

        int attacks = 0;
        double attackAt = -1, flightEnd = -1;
        const double t0 = Now();
        glm::vec3 last = start;
        float maxStep = 0;
        while (go->activeSelf() && Now() - t0 < 10) {
            const size_t before = SpawnLog::entries.size();
            // Sampled before the step so that just the change into Attack counts; the state lasts
            // many frames and would otherwise be counted in each.
            const bool wasAttacking = Playing(go, "Attack");
            Engine::Runtime::Get().Step(frame);
            if (!go->activeSelf()) {
                flightEnd = Now() - t0;
                break;
            }
            maxStep = std::max(maxStep, glm::distance(go->transform()->position(), last));
            last = go->transform()->position();
            if (!wasAttacking && Playing(go, "Attack")) {
                ++attacks;
                attackAt = Now() - t0;
                // The allowance grows with the longest step seen so far, since the attack can
                // begin up to a frame's travel past the point.
                EXPECT_LT(glm::distance(go->transform()->position(), p1), 3 + maxStep) << "at or just past the point";
            }
            if (SpawnLog::entries.size() > before) {
                EXPECT_EQ(SpawnLog::entries.size() - before, 4u) << "every drop point of both wings, once";
            }
        }
        EXPECT_EQ(attacks, 1);
        EXPECT_GT(attackAt, 0);
        EXPECT_EQ(SpawnLog::entries.size(), 4u);
        EXPECT_NEAR(flightEnd, 8, frame + 1e-6) << "pooled when the 8 s path ends";
        // The climb runs along unit(R x s) = -y without the planet camera, out to 130..139.
        const glm::vec3 end = go->transform()->position();
        EXPECT_GE(glm::length(end), 130 - 1e-2);
        EXPECT_LE(glm::length(end), 139 + 1e-2);
        EXPECT_NEAR(glm::dot(glm::normalize(end), glm::vec3(0, -1, 0)), 1, 1e-4);
        Engine::Runtime::Get().Step(frame);
    }
}

TEST_F(ButterFlyControllerTest, PollenLeavesWithJitteredSpeedAndWholeDegreeSpins) {
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 200; ++i) {
        auto* pollen = SpawnAt<PollenCubeController>(pollenTemplate, {0, 0, 100});
        // No start call is made: spawning alone sets the velocity, here between 18 and 42.
        const float v = glm::length(pollen->gameObject()->GetComponent<Engine::Rigidbody>()->velocity());
        EXPECT_GE(v, kPollenSpeed - 12 - 1e-3);
        EXPECT_LE(v, kPollenSpeed + 12 + 1e-3);
        for (int a = 0; a < 3; ++a) {
            const float d = pollen->deltaRotate[a];
            EXPECT_EQ(d, std::round(d));
            EXPECT_GE(d, -5);
            EXPECT_LE(d, 4);
            // Ten whole values are possible, -5 to 4. With 600 draws, both ends are practically
            // certain to appear if all values are about equally likely.
            sawLow |= d == -5;
            sawHigh |= d == 4;
        }
        SimplePool::Despawn(pollen->gameObject());
    }
    EXPECT_TRUE(sawLow && sawHigh) << "both ends of the spin range are drawn";
}

TEST_F(ButterFlyControllerTest, APooledButterFlyStopsItsFlightAndStartsTheNextOneFresh) {
    auto t = ButterFly();
    auto* fly = SpawnAt<ButterFlyController>(t, {0, 0, 150});
    fly->StartMoving({0, 40, 20});
    StepSeconds(1);
    ResetPlanet();
    EXPECT_FALSE(fly->gameObject()->activeSelf());
    EXPECT_FALSE(Engine::Tweens::IsTweening(fly->transform()));
    auto* again = SpawnAt<ButterFlyController>(t, {0, 0, 150});
    ASSERT_EQ(again, fly);
    EXPECT_FALSE(fly->isAttack);
    fly->StartMoving({0, 40, 20});
    StepSeconds(8.1);
    // The log is not cleared after the first flight, so 4 in total also means that the flight cut
    // off at 1 s dropped nothing.
    EXPECT_EQ(SpawnLog::entries.size(), 4u) << "one attack in the second flight";
}

} // namespace
} // namespace WeaponTest
