/*
 * Checks the warship in layers: first its homing component alone, then the guide point it chases,
 * its volleys and its life in the pool. In flight the ship follows a guide object that is moved by
 * tweens, while a separate coroutine fires when the planet lies ahead, so the tests can hold one
 * part still and watch the other. Random draws are scripted where a test depends on them, and
 * spawned bullets are read back from a shared log. The last test loads the real assets and checks
 * that their parts are wired together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Engine/Core/RandomScript.h"
#include "Engine/Resources/Resources.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/BaseBullet.h"
#include "MainGame/Scripts/Weapon/MissileFollow.h"
#include "MainGame/Scripts/Weapon/Warship1Controller.h"
#include "Tests/MainGame/Weapon/WeaponFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;

float DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
    // Rounding can push the dot product of two equal directions just above 1, where acos gives
    // NaN, hence the clamp. Neither vector may be zero, as it could not be normalised.
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

class WarshipTest : public WeaponFixture {
protected:
    void TearDown() override {
        // Queued numbers are static and would otherwise feed the next test; the test of the
        // hundred draws leaves three behind.
        Engine::RandomScript::Clear();
        WeaponFixture::TearDown();
    }
    std::shared_ptr<GameObject> BulletTemplate() {
        // Built on first use and then shared, so all warship templates of a test fire from one
        // bullet pool. The label separates these bullets from their explosion effect in the log.
        if (!bullet_) {
            auto [t, b] = Projectile<BaseBullet>("WarshipBullet", LayermaskMgr::Layer_Bullet, 0.3f, false, true);
            t->AddComponent<SpawnLog>()->label = "WarshipBullet";
            b->speed = 60;
            b->radiusHole = 2;
            b->explosionEffect = Effect("BulletBlast");
            bullet_ = t;
        }
        return bullet_;
    }
    // A body with the homing component; with the warship on it too when `warship`.
    std::shared_ptr<GameObject> ShipTemplate(bool warship) {
        auto t = GameObject::CreateTemplate(warship ? "Warship1" : "Homing");
        t->SetLayer(Layer(LayermaskMgr::Layer_Weapon));
        auto* body = t->AddComponent<Engine::Rigidbody>();
        // Without gravity and angular drag, nothing but the homing component steers the body, so
        // its speed and turn rate can be checked exactly.
        body->SetUseGravity(false);
        body->SetAngularDrag(0);
        t->AddComponent<MissileFollow>()->speed = 15;
        if (warship) {
            // The fire points and the homing component must exist before the controller is put to
            // use, as it fails at creation without them. Child order is firing order: index 0 is
            // left and index 1 is right.
            GameObject* points = Child(t, "firepoints");
            GameObject::Create("left", points->transform())->transform()->SetLocalPosition({-2, 0, 2});
            GameObject::Create("right", points->transform())->transform()->SetLocalPosition({2, 0, 2});
            auto* w = t->AddComponent<Warship1Controller>();
            w->bulletPrefab = BulletTemplate();
            // At 90 frames per second the wait ends between two frames, which keeps rounding from
            // moving the result by one frame.
            w->fireRate = 0.505f;  // 45.45 frames: resumes in the 46th
        }
        keep_.push_back(t);
        return t;
    }
    Warship1Controller* Ship(const glm::vec3& at, const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
        // One template per test means one pool, so a ship spawned after a despawn is the same
        // object again. Several tests rely on that.
        if (!ship_) ship_ = ShipTemplate(true);
        return SpawnAt<Warship1Controller>(ship_, at, rot);
    }
    static std::vector<GameObject*> Guides() {
        std::vector<GameObject*> out;
        // Passing true includes inactive objects, so a guide point that was merely switched off
        // still counts as left behind.
        for (Engine::Transform* t : GameObject::FindObjectsOfType<Engine::Transform>(true)) {
            if (t->gameObject()->name() == Warship1Controller::kGuideName) out.push_back(t->gameObject());
        }
        return out;
    }
    static std::vector<SpawnLog::Entry> Bullets() {
        std::vector<SpawnLog::Entry> out;
        for (const auto& e : SpawnLog::entries) {
            if (e.label == "WarshipBullet") out.push_back(e);
        }
        return out;
    }

    std::shared_ptr<GameObject> bullet_, ship_;
    std::vector<std::shared_ptr<GameObject>> keep_;
};

TEST_F(WarshipTest, TheNoseSettlesOnAFixedTargetWithinTwoSecondsAndNeverTurnsFasterThanTheClamp) {
    // The axis has no z part and is thus at right angles to the nose, so turning about it moves
    // the nose by exactly the given number of degrees. The x part makes the turn use more than one
    // axis.
    const glm::vec3 axis = glm::normalize(glm::vec3(0.3f, 1, 0));
    auto homing = ShipTemplate(false);
    GameObject* target = GameObject::Create("target");
    // Far enough to act as a fixed bearing: in 3 s at speed 15 the missile covers 45 units, which
    // shifts the direction to the target by less than 3 degrees.
    target->transform()->SetPosition({0, 0, 1000});
    for (float offDegrees : {10.0f, 90.0f, 170.0f}) {
        SCOPED_TRACE(offDegrees);
        auto* m = SpawnAt<MissileFollow>(homing, {0, 0, 0}, glm::angleAxis(glm::radians(offDegrees), axis));
        ASSERT_NEAR(DegreesBetween(m->transform()->forward(), {0, 0, 1}), offDegrees, 0.01f);
        m->target = target->transform();
        int settledAt = -1;
        for (int frame = 1; frame <= 3 * 90; ++frame) {
            Step();
            ASSERT_LE(glm::length(m->rb->angularVelocity()), 7 + 1e-4f) << "frame " << frame;
            const float off = DegreesBetween(m->transform()->forward(), target->transform()->position() - m->rb->position());
            // The first frame below 5 degrees is kept, and from then on each frame must stay below
            // it. An overshoot that swings back later therefore fails too.
            if (off < 5 && settledAt < 0) settledAt = frame;
            if (settledAt >= 0) {
                ASSERT_LT(off, 5) << "it stays on the target, frame " << frame;
            }
        }
        EXPECT_GE(settledAt, 0);
        EXPECT_LE(settledAt, 2 * 90);
        EXPECT_LT(DegreesBetween(m->transform()->forward(), target->transform()->position() - m->rb->position()), 0.5f);
        EXPECT_NEAR(glm::length(m->rb->velocity()), 15, 1e-3f) << "it flies on along its nose";
        WeaponUltil::Despawn(m->gameObject());
    }
}

TEST_F(WarshipTest, NoTurnIsAskedWhenTheCrossProductIsBelowItsThreshold) {
    struct Case {
        const char* what;
        glm::vec3 target;
        bool turns;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 50}, false},
        {"straight behind", {0, 0, -50}, false},
        {"a thousandth of a radian off", {50 * std::sin(0.001f), 0, 50 * std::cos(0.001f)}, true},
    };
    auto homing = ShipTemplate(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* m = SpawnAt<MissileFollow>(homing, {0, 0, 0});
        GameObject* target = GameObject::Create("target");
        target->transform()->SetPosition(c.target);
        m->target = target->transform();
        // Called directly instead of through a step, so the velocities are those just set, before
        // physics has moved the body.
        m->Update();
        EXPECT_EQ(glm::length(m->rb->angularVelocity()) > 0, c.turns);
        // The speed is set along the nose in all three cases, even with the target behind.
        EXPECT_LT(glm::length(m->rb->velocity() - glm::vec3(0, 0, 15)), 1e-4f);
        WeaponUltil::Despawn(m->gameObject());
    }
    auto* idle = SpawnAt<MissileFollow>(ShipTemplate(false), {0, 0, 0});
    idle->Update();
    EXPECT_EQ(idle->rb->velocity(), glm::vec3(0)) << "no target: nothing";
}

TEST_F(WarshipTest, ItsGuidePointFliesThreeLegsForTwoAttacksThenLeavesAndTheShipIsPooled) {
    // Makes the draw from the range 2 to 4 give 2, which fixes the number of attacks and so the
    // number of legs counted below.
    Engine::RandomScript::Queue(2, 4, {2});
    const glm::vec3 spawn(0, -10, -150), target(0, -5, -93);
    Warship1Controller* s = Ship(spawn);
    s->StartMove(target);
    EXPECT_EQ(s->countAttack, 2);
    ASSERT_EQ(Guides().size(), 1u);
    GameObject* guide = s->trTargetTemp.Get();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->name(), "targetMove");
    // From the spawn, the way to the target is (0, 5, 57), about 57.2 long. Two units along it put
    // the guide near (0, -9.83, -148.01).
    EXPECT_LT(glm::length(guide->transform()->position() - (spawn + 2.f * glm::normalize(target - spawn))), 1e-4f)
        << "2 units ahead toward the target";
    EXPECT_EQ(s->movingController->target.Get(), guide->transform());

    std::vector<float> legEnds;  // the guide's distance from the centre when each new leg starts
    int lastCount = s->countAttack;
    float farthest = 0, widestGap = 0;
    for (int frame = 0; frame < 120 * 90 && s->gameObject()->activeSelf(); ++frame) {
        Step();
        // The guide is gone once the ship is pooled, so the loop must leave before it reads the
        // guide's position.
        if (!s->gameObject()->activeSelf()) break;
        const glm::vec3 g = s->trTargetTemp->transform()->position();
        // The count drops when a leg ends and the next begins, so here it goes 2, 1, 0. At that
        // moment the guide is still at the end of the old leg, give or take one frame, hence the
        // slack of 0.5 on its distance.
        if (s->countAttack != lastCount) {
            EXPECT_EQ(s->countAttack, lastCount - 1);
            lastCount = s->countAttack;
            legEnds.push_back(glm::length(g));
        }
        farthest = std::max(farthest, glm::length(g));
        widestGap = std::max(widestGap, glm::length(g - s->transform()->position()));
    }
    EXPECT_FALSE(s->gameObject()->activeSelf()) << "pooled once its guide point has left";
    ASSERT_EQ(legEnds.size(), 2u) << "two more legs after the first";
    for (float r : legEnds) {
        EXPECT_GE(r, 55 - 0.5f);
        EXPECT_LE(r, 65 + 0.5f);
    }
    // The guide starts about 148.3 from the centre, so this distance can't come from the start of
    // the route.
    EXPECT_NEAR(farthest, 150, 0.5f) << "the exit point, 150 from the centre";
    EXPECT_LT(widestGap, 10) << "the ship trails its guide point";
    EXPECT_TRUE(Guides().empty()) << "the guide point goes with the ship";
}

TEST_F(WarshipTest, AVolleyLeavesEveryFirePointOnlyWhileThePlanetLiesWithin35AheadThenWaitsFireRateAndAFrame) {
    FillPlanet(10);
    struct Case {
        const char* what;
        glm::vec3 at;
        glm::quat rotation;
        bool fires;
    };
    const glm::quat away = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    const Case cases[] = {
        {"20 short of the surface, facing it", {0, 0, -30}, glm::quat(1, 0, 0, 0), true},
        {"40 short of the surface", {0, 0, -50}, glm::quat(1, 0, 0, 0), false},
        {"facing away", {0, 0, -30}, away, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpawnLog::entries.clear();
        Warship1Controller* s = Ship(c.at, c.rotation);
        // Starting the coroutine runs it to its first wait at once, so a ship in range fires
        // before any step. That is why frame 0 is examined without stepping.
        s->StartCoroutine(s->ieAttack());  // held in place: no guide point
        std::vector<int> volleys;
        for (int frame = 0; frame <= 100; ++frame) {
            if (frame > 0) Step();
            const auto bullets = Bullets();
            // The log only grows within a case, so more than two bullets per known volley means a
            // new volley has just left.
            if (bullets.size() > 2 * volleys.size()) {
                ASSERT_EQ(bullets.size(), 2 * volleys.size() + 2) << "one bullet per fire point";
                volleys.push_back(frame);
                const auto& left = bullets[bullets.size() - 2];
                const auto& right = bullets[bullets.size() - 1];
                EXPECT_LT(glm::length(left.position - s->trFirePoints[0]->position()), 1e-3f) << "in order";
                EXPECT_LT(glm::length(right.position - s->trFirePoints[1]->position()), 1e-3f);
                // A quaternion and its negative describe the same rotation, so the sign of the dot
                // product is dropped.
                EXPECT_GT(std::abs(glm::dot(left.rotation, s->trFirePoints[0]->rotation())), 1 - 1e-4f);
            }
        }
        if (c.fires) {
            // The wait of 45.45 frames ends in the 46th, and one more frame follows before the
            // next volley: 0, 47, 94.
            EXPECT_EQ(volleys, (std::vector<int>{0, 47, 94})) << "fireRate and one frame apart";
        } else {
            EXPECT_TRUE(volleys.empty());
        }
        WeaponUltil::Despawn(s->gameObject());
    }
}

TEST_F(WarshipTest, AWarshipPooledMidFlightLeavesNothingRunningAndReusedHasExactlyOneGuidePoint) {
    Warship1Controller* s = Ship({0, -10, -150});
    s->StartMove({0, -5, -93});
    StepSeconds(3);
    ResetPlanet();
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_TRUE(Guides().empty());
    // The count is kept as a probe: if the old guide's tween still ran, a finished leg would lower
    // it during the minute that follows.
    const int count = s->countAttack;
    StepSeconds(60);  // long past every leg and the exit the old route would have flown
    EXPECT_EQ(s->countAttack, count) << "no leg of the old route ended in the pool";
    EXPECT_FALSE(s->gameObject()->activeSelf());

    Warship1Controller* again = Ship({30, 0, -150});
    ASSERT_EQ(again, s);
    again->StartMove({15, 0, -90});
    ASSERT_EQ(Guides().size(), 1u);
    EXPECT_EQ(Guides()[0]->name(), "targetMove");
    // The way is (-15, 0, 60), about 61.8 long, so the guide starts near (29.51, 0, -148.06). A
    // position left from the first flight would be far from this.
    EXPECT_LT(glm::length(Guides()[0]->transform()->position() - glm::vec3(30, 0, -150) -
                          2.f * glm::normalize(glm::vec3(-15, 0, 60))),
              1e-4f);
    StepSeconds(1);
    EXPECT_EQ(Guides().size(), 1u);
}

TEST_F(WarshipTest, ALegWhoseDrawsAllFallNearTheShipStopsAfterAHundredDrawsAndKeepsTheLast) {
    Warship1Controller* s = Ship({0, 0, -150});
    s->StartMove({0, 0, -90});
    // The number of attacks isn't scripted here, so it is read and compared instead of assumed.
    const int count = s->countAttack;
    // The ship sits on the leg radius, so the unit ball's centre puts every draw onto it.
    s->transform()->SetPosition({0, 0, -45});
    // Queues one draw of three numbers more than the limit allows. The three left over prove that
    // the search stopped at the limit and didn't merely run out of numbers.
    for (int i = 0; i < Warship1Controller::kMaxLegDraws + 1; ++i) Engine::RandomScript::Queue(-1.0f, 1.0f, {0.0f, 0.0f, 0.0f});
    // Completing the tween runs its end callback inside this call, so the next leg is already
    // chosen when the checks below run, without a step.
    Engine::Tweens::Kill(s->trTargetTemp->transform(), true);  // the first leg ends now
    EXPECT_EQ(Engine::RandomScript::Pending(), 3) << "a hundred draws of three";
    EXPECT_EQ(s->countAttack, count - 1);
    EXPECT_TRUE(Engine::Tweens::IsTweening(s->trTargetTemp->transform())) << "the next leg, toward the last draw";
}

TEST_F(WarshipTest, AShipWithoutItsPartsFailsWhenItIsCreated) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> build;
        const char* error;
    };
    const Case cases[] = {
        {"homing without a body", [](GameObject& t) { t.AddComponent<MissileFollow>(); }, "MissileFollow needs a Rigidbody"},
        {"warship without fire points",
         [](GameObject& t) {
             t.AddComponent<Engine::Rigidbody>();
             t.AddComponent<MissileFollow>();
             t.AddComponent<Warship1Controller>();
         },
         "Warship1Controller needs a MissileFollow and the child \"firepoints\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = GameObject::CreateTemplate("Broken");
        c.build(*t);
        // Capture starts after the template is built, so the message must come from creating the
        // instance.
        Engine::LogCapture log;
        SimplePool::Spawn(t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(log.Contains(c.error));
        keep_.push_back(t);
    }
}

TEST_F(WarshipTest, TheShippedWarshipAndItsBulletLoadWithTheirParts) {
    Engine::LogCapture log;
    auto ship = Engine::Resources::Load<GameObject>("Weapons/Warship1");
    auto bullet = Engine::Resources::Load<GameObject>("Bullets/BulletWarship1");
    // A missing part or reference in the assets may show up as no more than a warning, so a line
    // of any type but plain Log fails the test.
    for (const auto& line : log.Lines()) {
        if (line.type != Engine::LogType::Log) ADD_FAILURE() << line.text;
    }
    ASSERT_TRUE(ship && bullet);
    EXPECT_EQ(ship->layer(), Layer(LayermaskMgr::Layer_Weapon));
    EXPECT_EQ(bullet->layer(), Layer(LayermaskMgr::Layer_Bullet));
    auto* w = ship->GetComponent<Warship1Controller>();
    ASSERT_NE(w, nullptr);
    ASSERT_NE(ship->GetComponent<MissileFollow>(), nullptr);
    EXPECT_FALSE(ship->GetComponent<Engine::Rigidbody>()->useGravity());
    EXPECT_FALSE(bullet->GetComponent<Engine::Rigidbody>()->useGravity());
    EXPECT_GT(bullet->GetComponent<BaseBullet>()->speed, 0);
    // Compares the pointers: the ship must refer to the same loaded template as a direct load, not
    // to a second copy with its own pool.
    EXPECT_EQ(w->bulletPrefab, bullet);
    auto* live = SpawnAt<Warship1Controller>(ship, {0, 0, -150});
    EXPECT_EQ(live->trFirePoints.size(), 2u);
}

} // namespace
} // namespace WeaponTest
