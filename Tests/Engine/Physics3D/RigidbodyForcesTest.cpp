/*
 * Checks how forces, explosions, velocity limits and kinematic switches change a Rigidbody's
 * motion. The tests place bodies through the fixture, queue forces or set velocities, advance the
 * simulation with Step, and compare velocity and position with values worked out by hand from F /
 * m * dt, with dt 0.02 s. Forces only show in the velocity after a step has run, so the order of
 * adding, stepping and reading matters. Gravity is a global setting that the tests share through
 * the fixture.
 */
#include <cmath>

#include <glm/geometric.hpp>

#include "Tests/Engine/Physics3D/Physics3DFixture.h"

namespace Physics3DTest {
namespace {

class RigidbodyForcesTest : public Physics3DFixture {
protected:
    void SetUp() override {
        Physics3DFixture::SetUp();
        // With gravity off, the velocity of a body comes only from what the test applies. At -9.81
        // a single step would add about -0.196 to y and swamp the expected changes of 0.05 to 0.2.
        Physics::SetGravity({0, 0, 0});
    }
};

// A unit box at the origin; the centre C sits d beyond its -x face, so the nearest point of the
// box is (-0.5, 0, 0). F 10, R 2, upward 1, one 0.02 s step.
TEST_F(RigidbodyForcesTest, ExplosionScalesWithDistanceAndModeAlongItsDirection) {
    // dv is the speed expected along the push. Force divides by mass, so 10 / 2 * 0.02 = 0.1 at d
    // 0. Acceleration ignores it, so masses 2 and 8 both give 10 * 0.02 = 0.2.
    struct Case {
        float d;
        ForceMode mode;
        float mass;
        float dv;
    };
    // The push falls off linearly as 1 - d / R: half at d 1 (0.05 for Force), nothing at d 2,
    // which is the radius itself, and still nothing, not a negative pull, at d 3.
    const Case cases[] = {
        {0, ForceMode::Force, 2, 0.1f},         {1, ForceMode::Force, 2, 0.05f},        {2, ForceMode::Force, 2, 0},
        {3, ForceMode::Force, 2, 0},            {0, ForceMode::Acceleration, 2, 0.2f},  {0, ForceMode::Acceleration, 8, 0.2f},
        {1, ForceMode::Acceleration, 2, 0.1f},  {1, ForceMode::Acceleration, 8, 0.1f},  {2, ForceMode::Acceleration, 8, 0},
        {3, ForceMode::Acceleration, 2, 0},
    };
    for (const Case& c : cases) {
        Runtime::Get().Reset();
        Rigidbody* body = Body(Box("Piece", {0, 0, 0}), c.mass);
        const glm::vec3 centre(-0.5f - c.d, 0, 0);
        body->AddExplosionForce(10, centre, 2, 1, c.mode);
        Step();
        const glm::vec3 p(-0.5f, 0, 0);
        // The upward modifier lowers the centre by 1 for the direction only; the falloff still
        // uses the true distance d. At d 0 the push is straight up, and at d 1 it runs along
        // unit(1, 1, 0).
        const glm::vec3 dir = glm::normalize(p - (centre - glm::vec3(0, 1, 0)));
        const glm::vec3 v = body->velocity();
        EXPECT_NEAR(glm::dot(v, dir), c.dv, 1e-4f) << "d " << c.d << " mass " << c.mass;
        // What remains after removing the part along dir must vanish, or the push had a sideways
        // component that the dot product alone would hide.
        EXPECT_NEAR(glm::length(v - dir * glm::dot(v, dir)), 0, 1e-4f) << "only along the direction";
    }
}

TEST_F(RigidbodyForcesTest, ExplosionWithoutRadiusUpwardLiftAndCentreInside) {
    // Radius 0: the full push however far.
    Rigidbody* far = Body(Box("Far", {0, 0, 0}), 2);
    // The near face is at x -0.5, so the centre is 5 units away, yet the expected speed is the
    // undiminished 10 / 2 * 0.02 = 0.1.
    far->AddExplosionForce(10, {-5.5f, 0, 0}, 0, 0, ForceMode::Force);
    // Upward 0.5, level with the centre at distance 1: along unit(1, 0.5, 0).
    Rigidbody* lifted = Body(Box("Lifted", {20, 0, 0}), 2);
    lifted->AddExplosionForce(10, {18.5f, 0, 0}, 4, 0.5f, ForceMode::Force);
    // Centred inside with no lift: the direction is zero, so nothing moves and nothing is NaN.
    Rigidbody* inside = Body(Box("Inside", {40, 0, 0}), 2);
    inside->AddExplosionForce(10, {40, 0, 0}, 3, 0, ForceMode::Force);
    Step();
    EXPECT_NEAR(far->velocity().x, 0.1f, 1e-4f);
    const glm::vec3 v = lifted->velocity();
    // The dot product of two unit vectors is 1 only when they point the same way, so this checks
    // the direction and leaves the speed open.
    EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(glm::vec3(1, 0.5f, 0))), 1, 1e-5f);
    EXPECT_EQ(inside->velocity(), glm::vec3(0));
    EXPECT_EQ(inside->angularVelocity(), glm::vec3(0));
    const glm::vec3 p = inside->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST_F(RigidbodyForcesTest, ForcesAddedBetweenStepsApplyOnceAtTheNextStep) {
    Rigidbody* body = Body(Ball("Ball", {0, 0, 0}), 2);
    body->AddForce({10, 0, 0});
    // The two forces add up: in one 0.02 s step at mass 2, x gains 10 / 2 * 0.02 = 0.1 and z gains
    // 20 / 2 * 0.02 = 0.2.
    body->AddForce({0, 0, 20});
    // A frame too short for a fixed step keeps them.
    Runtime::Get().Step(0.01);
    EXPECT_EQ(body->velocity(), glm::vec3(0));
    // The second 0.01 s completes one fixed step of 0.02 s, which is when the kept forces are
    // spent.
    Runtime::Get().Step(0.01);
    EXPECT_NEAR(body->velocity().x, 0.1f, 1e-5f);
    EXPECT_NEAR(body->velocity().z, 0.2f, 1e-5f);
    Step();
    EXPECT_NEAR(body->velocity().x, 0.1f, 1e-5f) << "the next step has none";
    EXPECT_NEAR(body->velocity().z, 0.2f, 1e-5f);

    // Impulse and velocity change act at once, by mass and without it.
    body->AddForce({1, 0, 0}, ForceMode::Impulse);
    body->AddForce({0, 1, 0}, ForceMode::VelocityChange);
    Step();
    // The impulse adds 1 / 2 = 0.5 to the 0.1 already there, while the velocity change adds its
    // full 1 to y whatever the mass.
    EXPECT_NEAR(body->velocity().x, 0.6f, 1e-5f);
    EXPECT_NEAR(body->velocity().y, 1.0f, 1e-5f);
}

TEST_F(RigidbodyForcesTest, FrozenAxesAndTheAngularCapHoldWhenCodeSetsVelocities) {
    Physics::SetGravity({0, -9.81f, 0});
    Rigidbody* body = Body(Ball("Car", {0, 3, 0}));
    body->SetConstraints(FreezePositionY | FreezeRotation);
    // The y part is dropped as the velocity is set, before any step, so the getter already reads 0
    // there.
    body->SetVelocity({1, 5, 0});
    EXPECT_EQ(body->velocity(), glm::vec3(1, 0, 0));
    Step(10);
    EXPECT_FLOAT_EQ(body->transform()->position().y, 3) << "neither gravity nor code moves a frozen axis";
    // Ten steps of 0.02 s at speed 1 cover 0.2 along the free axis.
    EXPECT_NEAR(body->transform()->position().x, 0.2f, 1e-4f);

    Rigidbody* ship = Body(Ball("Warship", {10, 0, 0}));
    Physics::SetGravity({0, 0, 0});
    ship->SetAngularVelocity({0, 100, 0});
    EXPECT_NEAR(glm::length(ship->angularVelocity()), 7, 1e-4f);
    Step();
    EXPECT_LE(glm::length(ship->angularVelocity()), 7 + 1e-4f) << "still capped after the step";
    ship->SetMaxAngularVelocity(50);
    ship->SetAngularVelocity({0, -200, 0});
    // The cap limits the length and keeps the direction, so -200 becomes -50 and not +50.
    EXPECT_NEAR(ship->angularVelocity().y, -50, 1e-3f);
}

TEST_F(RigidbodyForcesTest, KinematicBodiesFollowTheirTransformAndDynamicOnesAreTeleported) {
    Rigidbody* saw = Body(Box("Saw", {0, 0, 0}), 1, true);
    Rigidbody* rocket = Body(Ball("Rocket", {0, 5, 0}));
    rocket->SetUseGravity(false);
    rocket->SetVelocity({0, 0, 1});
    Step();
    for (int i = 1; i <= 3; ++i) {
        // Moving 0.1 before each 0.02 s step implies a speed of 0.1 / 0.02 = 5, although no
        // velocity is ever set on the saw.
        saw->transform()->SetPosition({0.1f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_NEAR(saw->velocity().x, 5, 1e-3f) << "the implied velocity, 0.1 per 0.02 s";
    EXPECT_FLOAT_EQ(saw->transform()->position().x, 0.3f) << "a kinematic body never writes its transform";

    rocket->transform()->SetPosition({7, 5, 0});
    Step();
    EXPECT_NEAR(rocket->transform()->position().x, 7, 1e-5f);
    EXPECT_NEAR(rocket->velocity().z, 1, 1e-5f) << "teleported, velocity kept";
    // Four steps at speed 1 had carried z to 0.08. The new position put it back to 0, so one more
    // step must give 0.02; 0.1 would mean that the transform's z was ignored.
    EXPECT_NEAR(rocket->transform()->position().z, 0.02f, 1e-4f);

    // Switching kinematic at run time stops and restarts the simulation of the body.
    rocket->SetIsKinematic(true);
    Step();
    // Read after a step in the kinematic state, so that the three further steps are compared with
    // a settled position.
    const glm::vec3 held = rocket->transform()->position();
    Step(3);
    EXPECT_EQ(rocket->transform()->position(), held);
    rocket->SetIsKinematic(false);
    rocket->SetVelocity({1, 0, 0});
    Step();
    EXPECT_GT(rocket->transform()->position().x, held.x);
}

} // namespace
} // namespace Physics3DTest
