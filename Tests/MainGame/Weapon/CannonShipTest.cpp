/*
 * Checks a cannon ship and the energy ball it launches against fixed timelines. The ship
 * approaches, launches, holds while its wing spins up and down, then backs away and is pooled. A
 * ball at rest blasts on contact, while a moving one first brakes frame by frame and digs small
 * holes on the way. Expected times are running sums of the StepSeconds calls, so an added step
 * shifts the later checks of that test. Contacts are made by calling OnTriggerEnter directly,
 * which fixes their exact frame.
 */
#include <gtest/gtest.h>

#include "Engine/Physics3D/Rigidbody.h"

#include "MainGame/Scripts/Weapon/EnergyBallController.h"
#include "MainGame/Scripts/Weapon/Ship6Controller.h"
#include "Tests/MainGame/Weapon/WeaponFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;

class CannonShipTest : public WeaponFixture {
protected:
    std::shared_ptr<GameObject> BallTemplate() {
        if (!ball_) {
            auto [t, b] = Projectile<EnergyBallController>("EnergyBall", LayermaskMgr::Layer_Bullet, 1, false, true);
            // At 20, with 0.5 taken off per frame, the ball needs 40 frames to stop. The two radii
            // differ so that tests can tell braking holes, 3, from the blast, 9.
            b->speed = 20;
            b->deltaSpeedDown = 0.5f;
            b->radiusBall = 3;
            b->radiusExplosion = 9;
            b->effect_explosion = Effect("BallBlast");
            ball_ = t;
        }
        return ball_;
    }
    Ship6Controller* Ship(const glm::vec3& at) {
        if (!ship_) {
            ship_ = Engine::GameObject::CreateTemplate("Ship6");
            Child(ship_, "wing");
            Child(ship_, "firePoint")->transform()->SetLocalPosition({0, 0, 3});
            auto* s = ship_->AddComponent<Ship6Controller>();
            s->rotateSpeedBase = 2;
            s->rotateSpeedMax = 20;
            s->bulletPrefab = BallTemplate();
        }
        return SpawnAt<Ship6Controller>(ship_, at);
    }
    EnergyBallController* Ball(const glm::vec3& at) { return SpawnAt<EnergyBallController>(BallTemplate(), at); }
    static std::vector<EnergyBallController*> LiveBalls() { return Engine::GameObject::FindObjectsOfType<EnergyBallController>(); }

    std::shared_ptr<GameObject> ball_, ship_;
};

TEST_F(CannonShipTest, TheShipStopsShortFacingTheTapLaunchesAtOnceAndBacksAwayEightSecondsLater) {
    const glm::vec3 tap(0, 0, -30);
    Ship6Controller* s = Ship({0, 0, -150});
    s->StartMove(tap);
    EXPECT_EQ(s->currentRotateSpeed, 2);
    StepSeconds(3.9);
    EXPECT_TRUE(LiveBalls().empty());
    EXPECT_EQ(s->currentRotateSpeed, 2) << "the base spin while it approaches";
    // Arrival is due at 4 s: nothing is launched by 3.9 s, and the ball is there at 4.02 s.
    StepSeconds(0.12);
    const glm::vec3 stop = s->transform()->position();
    const float shortBy = glm::length(stop - tap);
    // Coming from z = -150, the ship stops between z = -59 and z = -50.
    EXPECT_GE(shortBy, 20 - 1e-3f);
    EXPECT_LE(shortBy, 29 + 1e-3f);
    EXPECT_NEAR(stop.x, 0, 1e-4f) << "on the line toward the tap";
    EXPECT_LT(glm::length(s->transform()->forward() - glm::vec3(0, 0, 1)), 1e-4f) << "facing it";
    ASSERT_EQ(LiveBalls().size(), 1u) << "launched on arrival";
    EXPECT_LT(glm::length(LiveBalls()[0]->transform()->position() - (stop + glm::vec3(0, 0, 3))), 0.1f) << "at the fire point";
    // The wing: up to the firing spin over 4 s, back over 3 s.
    StepSeconds(2);
    EXPECT_NEAR(s->currentRotateSpeed, 11, 0.3f);
    StepSeconds(2);
    EXPECT_NEAR(s->currentRotateSpeed, 20, 0.3f);
    StepSeconds(1.5);
    EXPECT_NEAR(s->currentRotateSpeed, 11, 0.3f);
    StepSeconds(1.5);
    EXPECT_NEAR(s->currentRotateSpeed, 2, 0.3f);
    // Holds until 8 s after the launch, then 60 back along its facing in 3 s.
    StepSeconds(0.9);
    EXPECT_LT(glm::length(s->transform()->position() - stop), 1e-3f);
    StepSeconds(3.2);
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_LT(glm::length(s->transform()->position() - (stop - glm::vec3(0, 0, 60))), 1e-3f);
}

TEST_F(CannonShipTest, AShipPooledBeforeItArrivesLaunchesNothing) {
    Ship6Controller* s = Ship({0, 0, -150});
    s->StartMove({0, 0, -30});
    StepSeconds(2);
    ResetPlanet();
    EXPECT_FALSE(s->gameObject()->activeSelf());
    // Runs to 5 s in all, past the 4 s arrival at which a flight left alive would launch.
    StepSeconds(3);
    EXPECT_TRUE(LiveBalls().empty());
}

TEST_F(CannonShipTest, ABallBrakesFortyFramesDiggingEveryFifthAndBlastsInTheFortyFirst) {
    EnergyBallController* b = Ball({0, 100, 0});
    b->StartMove();
    b->OnTriggerEnter(nullptr);  // frame 1: the braking runs at once up to its first wait
    std::vector<int> holes;
    int blastFrame = 0;
    for (int frame = 1; frame <= 45; ++frame) {
        // The direct contact already did the first frame's braking, so a step here would number
        // the later frames one too low.
        if (frame > 1) Step();
        // Emptying calls in each round ties a dig to the frame that made it.
        for (; !calls.empty(); calls.erase(calls.begin())) {
            if (calls.front().radius == 3) holes.push_back(frame);
            if (calls.front().radius == 9) blastFrame = frame;
        }
    }
    // Forty frames with a hole in every fifth give eight, the last at 1 + 7 x 5 = 36. Speed
    // reaches 20 - 40 x 0.5 = 0 in frame 40, and the next frame blasts.
    EXPECT_EQ(holes, (std::vector<int>{1, 6, 11, 16, 21, 26, 31, 36}));
    EXPECT_EQ(blastFrame, 41);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(SpawnLog::Count("BallBlast"), 1);
}

TEST_F(CannonShipTest, ABrakeThatOvershootsZeroBacksTheBallForOneFrameThenBlasts) {
    EnergyBallController* b = Ball({0, 100, 0});
    b->speed = 1;
    b->deltaSpeedDown = 0.6f;
    b->StartMove();
    auto* body = b->gameObject()->GetComponent<Engine::Rigidbody>();
    const glm::vec3 forward = b->transform()->forward();
    b->OnTriggerEnter(nullptr);  // 1 - 0.6: still forward
    EXPECT_NEAR(glm::dot(body->velocity(), forward), 0.4f, 1e-5f);
    Step();  // 0.4 - 0.6: one frame backwards
    EXPECT_NEAR(glm::dot(body->velocity(), forward), -0.2f, 1e-5f);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    // Braking digs a hole in its first frame, which must not be counted with the blast.
    calls.clear();
    Step();  // below zero ends the braking: at rest, the blast
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].radius, 9);
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(CannonShipTest, AContactWhileTheBallGrowsBlastsWhereItStandsAlsoAfterAReset) {
    // In flight, then pooled by a reset, then handed out again for a new launch.
    EnergyBallController* b = Ball({0, 100, 0});
    b->StartMove();
    Step(3);
    ResetPlanet();
    EnergyBallController* again = Ball({0, 50, 0});
    ASSERT_EQ(again, b);
    // Fresh from the pool it must count as at rest; motion kept from the first flight would make
    // the contact start braking instead of blasting.
    again->StartScale(4);
    Step(10);
    const glm::vec3 here = again->transform()->position();
    again->OnTriggerEnter(nullptr);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].radius, 9) << "at rest: the blast at once";
    EXPECT_LT(glm::length(calls[0].position - here), 1e-4f);
    EXPECT_FALSE(again->gameObject()->activeSelf());
    // Longer than the 4 given to StartScale, so growth that survived the pooling would have time
    // to show.
    StepSeconds(4.5);
    EXPECT_FALSE(again->gameObject()->activeSelf()) << "its growth ended with it";
}

TEST_F(CannonShipTest, ABallThatMeetsNothingIsPooledFarFromThePlanet) {
    EnergyBallController* b = Ball({0, 0, 0});
    b->StartMove();  // 20 units per second along +z
    // At 20 a second this is 390 units out, and one second later it would be 410; the ball must be
    // pooled between the two.
    StepSeconds(19.5);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    StepSeconds(1);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_TRUE(calls.empty());
}

} // namespace
} // namespace WeaponTest
