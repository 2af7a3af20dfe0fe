/*
 * Runs meteorites, rockets, timed bombs and growing blasts against a block planet by spawning
 * them, stepping frames and reading what they leave behind. Digs are read from calls and spawned
 * effects from SpawnLog, so those two records tell where, how wide and how often a weapon struck.
 * The meteorite, rocket and bomb templates are built on first use and kept, so a pooled instance
 * can be handed out again. An object is spawned first, then given its velocity or flight, then
 * stepped; its active state and last position are still read after it is pooled.
 */
#include <gtest/gtest.h>

#include <set>

#include "Engine/Core/Time.h"
#include "MainGame/Scripts/Weapon/AsteroidController.h"
#include "MainGame/Scripts/Weapon/ElectricBomb.h"
#include "MainGame/Scripts/Weapon/ElectricExplosionEffect.h"
#include "MainGame/Scripts/Weapon/RocketController.h"
#include "MainGame/Scripts/Weapon/WeaponUltil.h"
#include "Tests/MainGame/Weapon/WeaponFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;

class BallisticWeaponsTest : public WeaponFixture {
protected:
    std::shared_ptr<GameObject> MeteoriteTemplate() {
        auto [t, m] = Projectile<AsteroidController>("Meteorite", LayermaskMgr::Layer_Weapon, 1.0f);
        Child(t, "model");
        m->radiusHole = 4;
        m->speed = 60;
        m->explosionPrefab = Effect("AsteroidBlast");
        return t;
    }
    AsteroidController* Meteorite(const glm::vec3& at, const glm::vec3& target) {
        if (!meteorite_) meteorite_ = MeteoriteTemplate();
        auto* m = SpawnAt<AsteroidController>(meteorite_, at);
        m->SetVelocity(target);
        return m;
    }
    RocketController* Rocket(const glm::vec3& at) {
        if (!rocket_) {
            auto [t, r] = Projectile<RocketController>("SmallRocket", LayermaskMgr::Layer_Weapon, 0.5f, true);
            r->speed = 40;
            r->radiusHole = 2;
            r->explosionPrefab = Effect("RocketBlast");
            rocket_ = t;
        }
        return SpawnAt<RocketController>(rocket_, at);
    }
    ElectricBomb* Bomb(const glm::vec3& at) {
        if (!bomb_) {
            auto [t, b] = Projectile<ElectricBomb>("Bomb", LayermaskMgr::Layer_Weapon, 0.5f);
            b->explosionEffect = Effect("GrowingBlast");
            bomb_ = t;
        }
        return SpawnAt<ElectricBomb>(bomb_, at);
    }
    // Frames until the object leaves (at most `seconds`).
    static void RunUntilGone(GameObject* go, double seconds) {
        // A second counts as 90 frames, so 2 allows 180 steps. The loop also ends quietly at that
        // limit, which is why callers check activeSelf afterwards.
        for (int i = 0; i < int(seconds * 90) && go->activeSelf(); ++i) Step();
    }

    std::shared_ptr<GameObject> meteorite_, rocket_, bomb_;
};

TEST_F(BallisticWeaponsTest, AMeteoriteSpinsEachAxisByMinusOneOrZeroDegreesAFrame) {
    std::set<float> seen;
    for (int i = 0; i < 40; ++i) {
        // Start and target coincide, so it stays at rest and just the spin drawn at spawn matters.
        AsteroidController* m = Meteorite({300, 0, 0}, {300, 0, 0});
        for (float c : {m->deltaRotate.x, m->deltaRotate.y, m->deltaRotate.z}) seen.insert(c);
        WeaponUltil::Despawn(m->gameObject());
    }
    // Comparing whole sets checks both directions: 120 draws give nothing besides -1 and 0, and
    // both values turn up.
    EXPECT_EQ(seen, (std::set<float>{-1, 0}));
}

TEST_F(BallisticWeaponsTest, AMeteoriteContactBlastsDigsWhereItIsAndShowsTheExplosionFacingAway) {
    FillPlanet(10);
    // The x and z offsets keep the fall off the chunk corner at 0, 0 that the seam test uses. The
    // top cell, 9, reaches up to y = 10, so a body of radius 1 touches with its centre at 11.
    AsteroidController* m = Meteorite({3.5f, 40, 2.5f}, {3.5f, 0, 2.5f});
    RunUntilGone(m->gameObject(), 2);
    ASSERT_FALSE(m->gameObject()->activeSelf());
    ASSERT_EQ(calls.size(), 1u);
    const glm::vec3 at = calls[0].position;
    EXPECT_NEAR(at.y, 10 + 1, 0.3f) << "its centre, one radius above the surface";
    EXPECT_EQ(calls[0].radius, 4);
    EXPECT_TRUE(calls[0].refresh);
    ASSERT_EQ(SpawnLog::Count("AsteroidBlast"), 1);
    ASSERT_EQ(SpawnLog::Count("SmallExplosion"), 1);
    for (const auto& e : SpawnLog::entries) {
        EXPECT_LT(glm::length(e.position - at), 1e-4f) << e.label;
        if (e.label == "AsteroidBlast") {
            EXPECT_LT(glm::length(e.rotation * glm::vec3(0, 0, 1) - glm::vec3(0, 0, 1)), 1e-5f);
        }
        if (e.label == "SmallExplosion") {
            // The sum is near zero only if forward is the opposite of the unit position, which for
            // this hit points mostly downwards.
            EXPECT_LT(glm::length(e.rotation * glm::vec3(0, 0, 1) + glm::normalize(at)), 1e-4f) << "facing -unit(position)";
        }
    }
    // With the centre near y = 11 this probes about y = 9.5, inside the former top cell and well
    // within the radius of 4.
    EXPECT_FALSE(Solid(at - glm::vec3(0, 1.5f, 0))) << "the hole is dug";
}

TEST_F(BallisticWeaponsTest, AShieldTakesTheMeteoritesDamageAndIsNotDug) {
    for (const bool withWeapon : {true, false}) {
        calls.clear();
        SpawnLog::entries.clear();
        ShieldWeapon* shield = Shield({0, 0, 0}, withWeapon);
        // Looked up by name because the returned weapon can be null. The object is destroyed at
        // the end of each round so that the next lookup finds the new shield.
        GameObject* shieldObject = Engine::GameObject::Find("Shield");
        AsteroidController* m = Meteorite({0, 20, 0}, {0, 0, 0});
        RunUntilGone(m->gameObject(), 1);
        EXPECT_FALSE(m->gameObject()->activeSelf());
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(SpawnLog::Count("AsteroidBlast"), 1) << "still explodes";
        EXPECT_EQ(SpawnLog::Count("SmallExplosion"), 1);
        if (shield) {
            EXPECT_EQ(shield->damage, std::vector<float>{100});
        }
        Engine::Object::DestroyImmediate(shieldObject);
    }
}

TEST_F(BallisticWeaponsTest, TwoMeteoritesThatMeetBothExplodeWhereTheyAre) {
    AsteroidController* a = Meteorite({100, 0, 0}, {200, 0, 0});
    AsteroidController* b = Meteorite({104, 0, 0}, {0, 0, 0});
    // The gap of 4 closes at 120 a second and the spheres touch at 2, so they meet after about two
    // frames. Just the first is waited for; the second must be gone in that same frame.
    RunUntilGone(a->gameObject(), 1);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_LT(calls[0].position.x, calls[1].position.x - 1) << "each at its own position";
    EXPECT_EQ(SpawnLog::Count("AsteroidBlast"), 2);
}

TEST_F(BallisticWeaponsTest, AMeteoriteOnAChunkSeamDigsOneHole) {
    FillPlanet(10);
    // Straight down onto the corner where four chunks meet.
    AsteroidController* m = Meteorite({0, 40, 0}, {0, 0, 0});
    RunUntilGone(m->gameObject(), 2);
    ASSERT_FALSE(m->gameObject()->activeSelf());
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(SpawnLog::Count("AsteroidBlast"), 1);
}

TEST_F(BallisticWeaponsTest, VelocitiesAimAtTheTargetAtTheirSpeed) {
    // The target is 0.000005 away, too near to give a usable direction, so the velocity must stay
    // zero.
    AsteroidController* m = Meteorite({10, 0, 0}, {10, 0, 0.000005f});
    auto* body = m->gameObject()->GetComponent<Engine::Rigidbody>();
    EXPECT_EQ(body->velocity(), glm::vec3(0)) << "already there";
    // No frame has run, so it still stands at (10, 0, 0) and the direction is +y. The distance of
    // 30 does not affect the speed of 60.
    m->SetVelocity({10, 30, 0});
    EXPECT_LT(glm::length(body->velocity() - glm::vec3(0, 60, 0)), 1e-4f);
    float low = 100, high = 0;
    for (int i = 0; i < 200; ++i) {
        // Speeds lie within 5 of the configured 60. Over 200 draws the spread must exceed 8 of the
        // possible 10, which a fixed speed or a narrower range would fail.
        m->SetRandomVelocity({10, 0, -30});
        const glm::vec3 v = body->velocity();
        EXPECT_LT(glm::length(glm::normalize(v) - glm::vec3(0, 0, -1)), 1e-5f);
        low = std::min(low, glm::length(v));
        high = std::max(high, glm::length(v));
    }
    EXPECT_GE(low, 55 - 1e-3f);
    EXPECT_LE(high, 65 + 1e-3f);
    EXPECT_GT(high - low, 8) << "the whole range is drawn";
}

TEST_F(BallisticWeaponsTest, ARocketsPathBowsSidewaysByATenthOfItsFlight) {
    const glm::vec3 p(0, 0, 0), t(0, 0, 100);
    // The bow (3, 4, 0) is reduced to its direction (0.6, 0.8, 0) and stretched to the given 10,
    // which yields 6 and 8. The 35 is the distance along the straight line to the target.
    EXPECT_LT(glm::length(RocketController::ControlPoint(p, t, {3, 4, 0}, 10) - glm::vec3(6, 8, 35)), 1e-4f);
    EXPECT_LT(glm::length(RocketController::ControlPoint(p, t, {0.000001f, 0, 0}, 10) - glm::vec3(0, 0, 35)), 1e-4f)
        << "a bow shorter than 0.00001 gives a straight path";
}

TEST_F(BallisticWeaponsTest, ARocketThatMeetsNothingRunsOnTo50AlongItsHeadingAndIsPooled) {
    RocketController* r = Rocket({0, 0, -100});
    r->FlyToTarget({0, 0, -60}, {0, 0, 0});
    StepSeconds(0.9);
    EXPECT_TRUE(r->gameObject()->activeSelf());
    StepSeconds(0.2);
    // On the straight run now: 40 units of path (1 s), then 110 more to z = 50 (2.75 s).
    EXPECT_GT(r->transform()->position().z, -60);
    // This brings the total to 3.7 s, just short of the 3.75 s the whole path takes; the last 0.3
    // s goes past its end.
    StepSeconds(2.6);
    ASSERT_TRUE(r->gameObject()->activeSelf());
    StepSeconds(0.3);
    EXPECT_FALSE(r->gameObject()->activeSelf());
    EXPECT_LT(glm::length(r->transform()->position() - glm::vec3(0, 0, 50)), 1e-3f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(BallisticWeaponsTest, ARocketDigsAtItsFirstContactPointWithThePlanet) {
    FillPlanet(10);
    RocketController* r = Rocket({0.5f, 0.5f, -40});
    r->FlyToTarget({0.5f, 0.5f, 0}, {0, 0, 0});
    RunUntilGone(r->gameObject(), 2);
    ASSERT_FALSE(r->gameObject()->activeSelf());
    ASSERT_EQ(calls.size(), 1u);
    // FillSphere's ball of radius 10 spans cells -9 to 9: its -z face lies at z = -9.
    EXPECT_NEAR(calls[0].position.z, -9, 0.3f) << "on the surface, not at the rocket's centre";
    EXPECT_EQ(calls[0].radius, 2);
    EXPECT_EQ(SpawnLog::Count("RocketBlast"), 1);
    // A flight tween left running would go on moving the pooled transform.
    EXPECT_FALSE(Engine::Tweens::IsTweening(r->transform()));
}

TEST_F(BallisticWeaponsTest, TheBombDigsThreeAtItsFirstContactAndNineThereThreeGameSecondsLater) {
    FillPlanet(10);
    ElectricBomb* b = Bomb({0.5f, 0.5f, -40});
    b->FlyToTarget({0.5f, 0.5f, 0});
    for (int i = 0; i < 200 && calls.empty(); ++i) Step();
    ASSERT_EQ(calls.size(), 1u);
    const glm::vec3 point = calls[0].position;
    EXPECT_NEAR(point.z, -9, 0.3f);
    EXPECT_EQ(calls[0].radius, 3);
    EXPECT_EQ(SpawnLog::Count("SmallExplosion"), 1);
    // A later contact does nothing.
    b->OnCollisionEnter(Engine::Collision{});
    EXPECT_EQ(calls.size(), 1u);
    // A pause holds the blast.
    StepSeconds(1);
    // The 5 s stepped at scale 0 add no game time, so the next check comes at 1 + 1.9 = 2.9 s
    // after the contact. Another 0.2 s crosses the 3 s mark.
    Engine::Time::SetTimeScale(0);
    StepSeconds(5);
    Engine::Time::SetTimeScale(1);
    StepSeconds(1.9);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    StepSeconds(0.2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].radius, 9);
    EXPECT_EQ(calls[1].position, point) << "the first contact point";
    EXPECT_EQ(SpawnLog::Count("GrowingBlast"), 1);
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

TEST_F(BallisticWeaponsTest, ABombPooledBeforeItsBlastNeverBlastsTheNextPlanetNorItsNextFlight) {
    FillPlanet(10);
    ElectricBomb* b = Bomb({0.5f, 0.5f, -40});
    b->FlyToTarget({0.5f, 0.5f, 0});
    for (int i = 0; i < 200 && calls.empty(); ++i) Step();
    ASSERT_EQ(calls.size(), 1u);
    // One of the 3 s is used up here, so a blast that was not cancelled would come 2 s after the
    // reset, inside the 3 s flown below.
    StepSeconds(1);
    ResetPlanet();
    EXPECT_FALSE(b->gameObject()->activeSelf());
    planet->Clear();
    FillPlanet(10);
    // The same bomb, handed out again, flies away from the planet.
    ElectricBomb* again = Bomb({0.5f, 0.5f, -100});
    ASSERT_EQ(again, b);
    again->FlyToTarget({0.5f, 0.5f, -200});
    StepSeconds(3);
    EXPECT_EQ(calls.size(), 1u) << "no blast on the new planet";
    EXPECT_TRUE(again->gameObject()->activeSelf()) << "the old blast did not pool the new flight";
    EXPECT_EQ(SpawnLog::Count("GrowingBlast"), 0);
}

class GrowingBlastTest : public BallisticWeaponsTest {
protected:
    ElectricExplosionEffect* Blast(const glm::vec3& at) {
        auto t = Engine::GameObject::CreateTemplate("Growing");
        auto* e = t->AddComponent<ElectricExplosionEffect>();
        e->radiusExplosion = 6;
        e->timeExplosion = 1;
        Child(t, "glow")->AddComponent<Engine::ParticleSystem>();
        growing_ = t;
        return SpawnAt<ElectricExplosionEffect>(t, at);
    }
    std::shared_ptr<GameObject> growing_;
};

TEST_F(GrowingBlastTest, TheBallWidensOutSineAndEndsWithTheWholeBallGone) {
    FillPlanet(12);
    const int before = CountBlocks();
    ElectricExplosionEffect* e = Blast({0.5f, 0.5f, 0.5f});
    auto* glow = e->transform()->GetChild(0)->gameObject()->GetComponent<Engine::ParticleSystem>();
    EXPECT_TRUE(glow->isPlaying());
    EXPECT_EQ(glow->main.startLifetime, 1);
    EXPECT_EQ(glow->main.startSize, 6);
    StepSeconds(0.5);
    // Half way through, the radius is 6 x sin(45 degrees) = 4.24, where linear growth would give
    // 3.
    EXPECT_NEAR(e->currentRadius(), 6 * std::sin(glm::pi<float>() / 4), 0.02f);
    EXPECT_NEAR(calls.back().radius, e->currentRadius(), 1e-6f);
    StepSeconds(0.52);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_EQ(calls.back().radius, 6);
    // 925 is the number of whole-cell offsets whose squared length is at most 36. The blast starts
    // in the middle of a cell and fits inside the radius 12 planet, so each of those cells was
    // solid before.
    EXPECT_EQ(before - CountBlocks(), 925);
}

TEST_F(GrowingBlastTest, ABlastPooledMidGrowthDigsNoMore) {
    FillPlanet(12);
    ElectricExplosionEffect* e = Blast({0.5f, 0.5f, 0.5f});
    StepSeconds(0.3);
    ResetPlanet();
    EXPECT_FALSE(e->gameObject()->activeSelf());
    const size_t dug = calls.size();
    // Growth would have ended at 1 s; running on to 1.3 s gives any leftover dig time to show.
    StepSeconds(1);
    EXPECT_EQ(calls.size(), dug);
}

} // namespace
} // namespace WeaponTest
