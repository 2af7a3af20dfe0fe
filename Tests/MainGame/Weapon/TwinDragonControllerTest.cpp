/*
 * Flies a dragon loaded from its real template and checks its waypoints, its pose, its attack
 * times and what becomes of its body. Tests spawn it, script the random draws where exact points
 * matter, start one of two flights and then read the waypoint list or step time. In one flight the
 * body stays under the dragon and the rig drags it; in the other it is detached and its segments
 * are tweened along the path by themselves. The later tests check that pooling, a new flight or
 * destruction leaves the body attached, gone or let go. Scripted draws must be queued before the
 * start call that uses them, in the order it draws.
 */
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "Engine/Animation/IKRig.h"
#include "Engine/Core/RandomScript.h"
#include "Engine/Resources/Resources.h"
#include "MainGame/Scripts/Weapon/TwinDragonController.h"
#include "Tests/MainGame/Weapon/CreatureFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;
using Engine::RandomScript;

constexpr float kR = TwinDragonController::kWanderRadius;

// A point on the circle of `radius` in the plane of the unit axes a and b, `angle` radians from a.
glm::vec3 OnCircle(float radius, const glm::vec3& a, const glm::vec3& b, float angle) {
    // The axes must be unit length and at right angles, or the result leaves the circle. Angle 0
    // gives radius * a, and a quarter turn gives radius * b.
    return radius * (std::cos(angle) * a + std::sin(angle) * b);
}
// The angle between two points of a circle of `radius` that lie `chord` apart.
float ChordAngle(float chord, float radius) { return 2 * std::asin(chord / (2 * radius)); }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class TwinDragonControllerTest : public CreatureFixture {
protected:
    void TearDown() override {
        RandomScript::Clear();
        CreatureFixture::TearDown();
    }
    // Any warning or error logged while the template loads fails the test, so a broken asset is
    // reported here and not as a puzzling path later on.
    static std::shared_ptr<GameObject> Template() {
        Engine::LogCapture log;
        auto t = Engine::Resources::Load<GameObject>("Weapons/TwinDragon");
        for (const auto& line : log.Lines()) {
            if (line.type != Engine::LogType::Log) ADD_FAILURE() << line.text;
        }
        return t;
    }
    TwinDragonController* Spawn() {
        auto t = Template();
        // A null result is left to the caller, which is why the tests assert on the dragon before
        // using it.
        if (!t) return nullptr;
        return SpawnAt<TwinDragonController>(t, {0, 0, 200});
    }
    // The next unit-ball draw answers a point along `dir`.
    static void QueueBallPoint(const glm::vec3& dir) {
        // Half the unit direction lies well inside the unit ball. Where the controller wants a
        // direction the length drops out, but where it wants jitter the 0.5 counts: it yields the
        // 0.35 expected in the segment test.
        const glm::vec3 p = 0.5f * glm::normalize(dir);
        RandomScript::Queue(-1.0f, 1.0f, {p.x, p.y, p.z});
    }
    static void ExpectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
        EXPECT_LT(glm::distance(got, want), 1e-3f) << what << ": (" << got.x << ", " << got.y << ", " << got.z
                                                   << ") vs (" << want.x << ", " << want.y << ", " << want.z << ")";
    }
    // Steps until the dragon is back in its pool (or the time runs out); the times at which
    // its attack animation started.
    static std::vector<double> FlyToThePool(GameObject* go, double within) {
        std::vector<double> attacks;
        const double t0 = Now();
        bool attacking = false;
        while (go->activeSelf() && Now() - t0 < within) {
            Step();
            const bool now = Playing(go, "TwinDragon_Attack_1");
            // Counts the change from not playing to playing, so an animation that lasts many
            // frames is recorded once, at its first frame.
            if (now && !attacking) attacks.push_back(Now() - t0);
            attacking = now;
        }
        return attacks;
    }
};

TEST_F(TwinDragonControllerTest, DivesInWandersOverTheSphereAndLeavesForItsPool) {
    // The path is random, so these checks hold for any draw and are repeated over several fixed
    // seeds. A failure can be replayed from the seed in the trace.
    for (uint32_t seed : {1u, 7u, 29u, 2024u}) {
        SCOPED_TRACE(seed);
        Engine::Random::InitState(seed);
        auto* dragon = Spawn();
        ASSERT_TRUE(dragon);
        GameObject* go = dragon->gameObject();
        // Already of unit length, since 0.36 + 0.64 = 1, so n * 30 lies exactly 30 from the
        // centre.
        const glm::vec3 n(0, 0.6f, 0.8f);
        dragon->StartMove(n * 30.0f);
        const auto& w = dragon->wayPoints;
        // Four entry points, at least six wander points and the exit make 11. Points put between
        // the wander points come on top of that.
        ASSERT_GE(w.size(), 11u);
        // The dragon starts 10 beyond the given point, at 40, and its first waypoint is 5 beyond
        // it, at 35.
        ExpectNear(go->transform()->position(), n * 40.0f, "start");
        ExpectNear(w[0], n * 35.0f, "entry");
        EXPECT_NEAR(glm::distance(w[1], n * 25.0f), 2, 1e-3) << "bent toward the first leg";
        EXPECT_NEAR(glm::distance(w[2], n * 17.0f), 2, 1e-3) << "bent away from it";
        // The distances above show how far the two entry points are bent, and the signs show which
        // way: the first leans along the first leg and the second against it, giving the dive an S
        // shape.
        EXPECT_GT(glm::dot(w[1] - n * 25.0f, w[4] - w[3]), 0);
        EXPECT_LT(glm::dot(w[2] - n * 17.0f, w[4] - w[3]), 0);
        ExpectNear(w[3], n * kR, "on the sphere");
        // The last waypoint is left out because it is the exit, which lies outside the wander
        // sphere at 35.
        for (size_t i = 3; i + 1 < w.size(); ++i) EXPECT_NEAR(glm::length(w[i]), kR, 1e-3) << i;
        EXPECT_NEAR(glm::length(w.back()), 35, 1e-3);
        ExpectNear(glm::normalize(w.back()), glm::normalize(w[w.size() - 2]), "straight out");
        EXPECT_TRUE(go->GetComponent<Engine::IKRig>()->enabled());

        // The body is laid out under the dragon for the rig to start from.
        const auto& body = dragon->trBodys;
        ASSERT_EQ(body.size(), 30u);
        ExpectNear(body[0]->localPosition(), {0, -0.1f, 0.15f}, "segment 0");
        ExpectNear(body[5]->localPosition(), {0, -0.1f, 0.024f}, "segment 5");
        ExpectNear(body[24]->localPosition(), {0, -0.1f, 0.08f}, "segment 24");
        ExpectNear(body[29]->localPosition(), {0, -0.1f + 5 * 0.03f, 0}, "segment 29");
        EXPECT_NEAR(std::abs(glm::dot(body[7]->localRotation(), Engine::Transform::FromEuler({-90, 0, 0}))), 1, 1e-5);

        // The limit of 200 seconds turns a dragon that never comes back into a failed check
        // instead of an endless loop.
        FlyToThePool(go, 200);
        EXPECT_FALSE(go->activeSelf()) << "back in the pool when the path ends";
        ExpectNear(go->transform()->position(), w.back(), "at the exit");
        ResetPlanet();
    }
}

// A zero vector has no direction, and normalising it would give NaN, which spreads to whatever is
// computed from it. The entry points are expected to collapse to the centre, and the flight must
// still run on finite numbers.
TEST_F(TwinDragonControllerTest, AStartAtTheCentreStaysFinite) {
    auto* dragon = Spawn();
    ASSERT_TRUE(dragon);
    dragon->StartMove(glm::vec3(0));
    const auto& w = dragon->wayPoints;
    ExpectNear(w[0], glm::vec3(0), "entry");
    ExpectNear(w[3], glm::vec3(0), "entry");
    ExpectNear(dragon->transform()->position(), glm::vec3(0), "start");
    for (const auto& p : w) EXPECT_TRUE(Finite(p));
    StepSeconds(5);
    EXPECT_TRUE(Finite(dragon->transform()->position()));
}

// A start along +z; the wander points are scripted in the x-z plane so that each leg has a
// chosen length.
TEST_F(TwinDragonControllerTest, LegsGetIntermediatePointsByTheirLengthRoundedHalfToEven) {
    auto* dragon = Spawn();
    ASSERT_TRUE(dragon);
    const glm::vec3 z(0, 0, 1), x(1, 0, 0), y(0, 1, 0);
    float angle = 0;
    // Each call moves on by one chord from the point before, so the three legs are 4.3, 4.7 and
    // 2.6 long. The angle carries over between calls, so their order matters.
    auto next = [&](float chord) {
        angle += ChordAngle(chord, kR);
        return OnCircle(kR, z, x, angle);
    };
    const glm::vec3 c1 = next(4.3f), c2 = next(4.7f), c3 = next(2.6f);
    // The script gives six wander points but places just three. Once it runs out the rest are
    // drawn at random, so nothing past w[9] is checked.
    RandomScript::Queue(6, 9, {6});
    QueueBallPoint(c1);
    QueueBallPoint(c2);
    // A leg's jitter is drawn right after its end point and before the next one. The first leg
    // takes none although it has a point between, so c1 is followed directly by c2.
    QueueBallPoint(y);  // the jitter of the second leg's two points
    QueueBallPoint(y);
    QueueBallPoint(c3);
    dragon->StartMove(z * 30.0f);
    const auto& w = dragon->wayPoints;
    ASSERT_GE(w.size(), 10u);
    // 4.3 / 1.8 rounds to 2: one point half-way, without jitter on the first leg.
    ExpectNear(w[4], glm::normalize(z * kR + c1) * kR, "first leg's point");
    ExpectNear(w[5], c1, "first wander point");
    // 4.7 / 1.8 rounds to 3: two points, lifted by the jitter and put back on the sphere.
    for (int i : {6, 7}) {
        EXPECT_NEAR(glm::length(w[i]), kR, 1e-3);
        // All the scripted wander points have y = 0, so any height here can come only from the
        // jitter.
        EXPECT_GT(w[i].y, 0.3f) << "jittered";
    }
    ExpectNear(w[8], c2, "second wander point");
    // 2.6 / 1.8 rounds to 1: none.
    ExpectNear(w[9], c3, "third wander point");
    EXPECT_EQ(RandomScript::Pending(), 0);
}

TEST_F(TwinDragonControllerTest, TheFirstWanderPointIsDrawnAgainNearTheEntryAtMostAHundredTimes) {
    auto* dragon = Spawn();
    ASSERT_TRUE(dragon);
    const glm::vec3 z(0, 0, 1);
    RandomScript::Queue(6, 9, {6});
    // These draws all land on the entry point itself, a leg of length 0. After the limit the last
    // one is accepted, so the loop ends, and the next queued point goes to the second wander
    // point.
    for (int i = 0; i < TwinDragonController::kMaxFirstLegDraws; ++i) QueueBallPoint(z);
    QueueBallPoint({1, 0, 0});
    dragon->StartMove(z * 30.0f);
    const auto& w = dragon->wayPoints;
    ExpectNear(w[4], z * kR, "the hundredth draw is kept");
    for (const auto& p : w) EXPECT_TRUE(Finite(p));
    // A first leg of length 0 gives no direction to turn the up axis to, so the pose is checked
    // for NaN as well as the path.
    EXPECT_TRUE(Finite(dragon->transform()->up()));

    // A draw far enough ends the redraws at once.
    RandomScript::Clear();
    RandomScript::Queue(6, 9, {6});
    QueueBallPoint(z);
    QueueBallPoint(z);
    const glm::vec3 far = OnCircle(kR, z, {1, 0, 0}, ChordAngle(2.0f, kR));
    const glm::vec3 farther = OnCircle(kR, z, {1, 0, 0}, ChordAngle(3.2f, kR));
    QueueBallPoint(far);
    QueueBallPoint(farther);
    dragon->StartMove(z * 30.0f);
    // The accepted leg of 3.2 divided by 1.8 is 1.78 and rounds to 2, which puts one point
    // between. The wander point therefore stands at index 5 and not 4.
    ExpectNear(dragon->wayPoints[5], farther, "2 units is too near, 3.2 will do");
}

TEST_F(TwinDragonControllerTest, TurnsItsUpAxisTowardTheFirstLegAndLogsAFlip) {
    struct Case {
        glm::vec3 entry, toward;
        bool flip;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, false},
        {{1, 0, 0}, {0, -1, 0}, true},
        {{0, 0, 1}, {1, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flip);
        auto* dragon = Spawn();
        ASSERT_TRUE(dragon);
        RandomScript::Clear();
        RandomScript::Queue(6, 9, {6});
        // Puts the first wander point 0.4 radians from the entry toward the chosen side, so the
        // first leg runs roughly along c.toward.
        QueueBallPoint(OnCircle(kR, c.entry, c.toward, 0.4f));
        Engine::LogCapture log;
        dragon->StartMove(c.entry * 20.0f);
        const auto& w = dragon->wayPoints;
        const glm::vec3 leg = w[4] - w[3];
        // The axis across the bend between the last entry stretch and the first leg. The dragon's
        // right axis must lie along it, and its sign tells whether the dragon was flipped.
        const glm::vec3 right = glm::normalize(glm::cross(leg, w[3] - w[2]));
        Engine::Transform* t = dragon->transform();
        EXPECT_EQ(log.Count("flip"), c.flip ? 1 : 0);
        EXPECT_NEAR(std::abs(glm::dot(t->right(), right)), 1, 1e-4) << "right axis across the entry bend";
        // Half a turn about the forward axis reverses right and up together. A negative dot
        // product thus means a flip, and it has to agree with the log.
        EXPECT_EQ(glm::dot(t->right(), right) < 0, c.flip) << "a flip turns it about its forward axis";
        EXPECT_GE(glm::dot(t->up(), leg), 0) << "up within 90 degrees of the first leg";
        ResetPlanet();
    }
}

TEST_F(TwinDragonControllerTest, AttacksFirstAfterNineToFifteenSecondsThenEverySixToNine) {
    struct Case {
        float first, gap1, gap2;
        double at1, at2;
    };
    // The first attack comes after two waits, one of 3 to 6 seconds and one of 6 to 9: 3 + 6 = 9
    // in the first case and 6 + 9 = 15 in the second. The next follows one more wait later, at 9 +
    // 9 = 18 and 15 + 6 = 21.
    const Case cases[] = {{3, 6, 9, 9, 18}, {6, 9, 6, 15, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at1);
        // A long path: eight legs from the far side of the sphere.
        RandomScript::Clear();
        RandomScript::Queue(6, 9, {8});
        RandomScript::Queue(3.0f, 6.0f, {c.first});
        RandomScript::Queue(6.0f, 9.0f, {c.gap1, c.gap2});
        auto* dragon = Spawn();
        ASSERT_TRUE(dragon);
        dragon->StartMove({0, 0, 30});
        const auto attacks = FlyToThePool(dragon->gameObject(), 200);
        ASSERT_GE(attacks.size(), 2u);
        // Each wait ends on the first frame past it.
        EXPECT_NEAR(attacks[0], c.at1, 3 * kFrame);
        EXPECT_NEAR(attacks[1], c.at2, 5 * kFrame);
        // From the third attack on the script is used up and the waits are random, so only their
        // range can be checked.
        for (size_t i = 2; i < attacks.size(); ++i) {
            EXPECT_GE(attacks[i] - attacks[i - 1], 6 - 2 * kFrame);
            EXPECT_LE(attacks[i] - attacks[i - 1], 9 + 2 * kFrame);
        }
    }
}

TEST_F(TwinDragonControllerTest, AllSegmentsFollowThePathWithLegsCutByTruncation) {
    auto* dragon = Spawn();
    ASSERT_TRUE(dragon);
    GameObject* go = dragon->gameObject();
    Engine::Transform* body = go->transform()->Find("Body");
    const glm::vec3 z(0, 0, 1), x(1, 0, 0), y(0, 1, 0);
    constexpr float r = TwinDragonController::kSegmentsRadius;
    // The lengths are picked to tell truncation from rounding: 3.5 / 1.8 is 1.94, which would
    // round to 2 and add a point, but truncates to 1 and adds none.
    float angle = ChordAngle(3.5f, r);
    const glm::vec3 c1 = OnCircle(r, z, x, angle);
    angle += ChordAngle(3.7f, r);
    const glm::vec3 c2 = OnCircle(r, z, x, angle);
    QueueBallPoint(z);   // the entry direction
    QueueBallPoint(c1);  // 3.5 / 1.8 cuts to 1: no point between
    QueueBallPoint(c2);  // 3.7 / 1.8 cuts to 2: one point
    QueueBallPoint(y);   // its jitter, not put back on the sphere
    dragon->StartMoveAllSegments();
    const auto& w = dragon->wayPoints;
    ExpectNear(go->transform()->position(), z * 45.0f, "start");
    ExpectNear(go->transform()->up(), -z, "up along the entry");
    ExpectNear(w[0], z * 35.0f, "entry");
    ExpectNear(w[2], z * r, "entry");
    ExpectNear(w[3], c1, "first wander point");
    // The jitter is 0.7 times the queued 0.5, so 0.35 along y. It is added after the point has
    // been put on the sphere, which leaves the point slightly outside it.
    ExpectNear(w[4], glm::normalize(c1 + c2) * r + y * 0.35f, "the second leg's point");
    ExpectNear(w[5], c2, "second wander point");
    EXPECT_NEAR(glm::length(w.back()), 35, 1e-3);

    EXPECT_EQ(body->parent(), nullptr) << "detached";
    EXPECT_FALSE(go->GetComponent<Engine::IKRig>()->enabled());
    ExpectNear(dragon->trBodys[1]->localPosition(), {0, -0.6f, 0.15f}, "segment 1");
    ExpectNear(dragon->trBodys[3]->localPosition(), {0, -1.45f, 0.024f}, "segment 3");
    for (Engine::Transform* segment : dragon->trBodys) EXPECT_TRUE(Engine::Tweens::IsTweening(segment));
    StepSeconds(15);
    const glm::vec3 tail = dragon->trBodys.back()->position();
    EXPECT_GT(glm::distance(tail, body->position()), 1) << "the segments move on their own";
    // The outermost waypoints lie at 35, so a tail within 36 has come in from its start and keeps
    // to the path.
    EXPECT_LT(glm::length(tail), 36) << "along the path";
    EXPECT_NEAR(glm::length(go->transform()->position()), r, 1) << "the dragon wanders";

    // A flight of the whole dragon takes the body back first.
    dragon->StartMove({0, 0, 30});
    // Starting the whole-dragon flight must also end the segments' tweens, or they would keep
    // pulling the segments along the old path while the rig moves them.
    EXPECT_EQ(body->parent(), go->transform());
    for (Engine::Transform* segment : dragon->trBodys) EXPECT_FALSE(Engine::Tweens::IsTweening(segment));
}

TEST_F(TwinDragonControllerTest, APoolReturnPutsADetachedBodyBackAndStopsItsSegments) {
    auto* dragon = Spawn();
    ASSERT_TRUE(dragon);
    GameObject* go = dragon->gameObject();
    Engine::Transform* body = go->transform()->Find("Body");
    // Read before the flight, because detaching takes the body out of its parent's list of
    // children and the old place can't be read afterwards.
    const int sibling = body->GetSiblingIndex();
    dragon->StartMoveAllSegments();
    StepSeconds(3);
    ASSERT_EQ(body->parent(), nullptr);
    ResetPlanet();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(body->parent(), go->transform());
    EXPECT_EQ(body->GetSiblingIndex(), sibling);
    ExpectNear(body->localPosition(), glm::vec3(0), "its own pose");
    // The body is inactive through its parent. Were it still detached, it would stay visible in
    // the scene after the dragon had gone.
    EXPECT_FALSE(body->gameObject()->activeInHierarchy()) << "pooled with the dragon";
    for (Engine::Transform* segment : dragon->trBodys) EXPECT_FALSE(Engine::Tweens::IsTweening(segment));
    EXPECT_FALSE(dragon->bodyDetached());

    // The next flight lays the body out under the dragon again.
    auto* again = SimplePool::Spawn(Template(), {0, 0, 200}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(again, go);
    dragon->StartMove({0, 0, 30});
    StepSeconds(2);
    for (Engine::Transform* segment : dragon->trBodys) {
        EXPECT_LT(glm::distance(segment->position(), go->transform()->position()), 3) << "with the dragon";
    }
}

TEST_F(TwinDragonControllerTest, ADetachedBodyGoesWithItsDragonAndOneDestroyedAloneIsLetGo) {
    {
        auto* dragon = Spawn();
        ASSERT_TRUE(dragon);
        dragon->StartMoveAllSegments();
        // Taken before the destruction so that the test can ask afterwards whether the body is
        // alive without touching a dead pointer. The step that follows lets the destruction take
        // effect.
        Engine::ObjectRef<GameObject> body(dragon->trContainBody->gameObject());
        Engine::Object::Destroy(dragon->gameObject());
        Step();
        EXPECT_FALSE(body.IsAlive()) << "no body left flying without its dragon";
    }
    auto* dragon = Spawn();
    ASSERT_TRUE(dragon);
    dragon->StartMoveAllSegments();
    // Here the body dies first, while its dragon still refers to it. Returning to the pool, being
    // spawned again and flying must all work without it, with an empty segment list.
    Engine::Object::Destroy(dragon->trContainBody->gameObject());
    Step();
    ResetPlanet();
    EXPECT_FALSE(dragon->gameObject()->activeSelf());
    auto* again = SpawnAt<TwinDragonController>(Template(), {0, 0, 200});
    ASSERT_EQ(again, dragon);
    dragon->StartMove({0, 0, 30});
    StepSeconds(1);
    EXPECT_TRUE(dragon->trBodys.empty());
    EXPECT_TRUE(Finite(dragon->transform()->position()));
}

TEST_F(TwinDragonControllerTest, ATemplateWithoutItsBodyOrRigIsRefused) {
    auto noBody = Engine::GameObject::CreateTemplate("Dragon");
    // Both templates get an animator so that the part under test is the one that is missing. An
    // empty child named "Body" is enough to get the second dragon past its creation.
    AddAnimator(noBody, {{"Idle", ""}});
    noBody->AddComponent<TwinDragonController>();
    {
        Engine::LogCapture log;
        SimplePool::Spawn(noBody, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(log.Contains("\"Body\""));
    }
    auto noRig = Engine::GameObject::CreateTemplate("Dragon");
    AddAnimator(noRig, {{"Idle", ""}});
    Child(noRig, "Body");
    noRig->AddComponent<TwinDragonController>();
    auto* dragon = SpawnAt<TwinDragonController>(noRig, {0, 0, 0});
    ASSERT_TRUE(dragon);
    // A missing body is reported in the log at the spawn, but a missing rig shows up only when the
    // flight needs it, as an exception from StartMove.
    EXPECT_THROW(dragon->StartMove({0, 0, 30}), std::runtime_error);
}

} // namespace
} // namespace WeaponTest
