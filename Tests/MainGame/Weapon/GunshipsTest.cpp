/*
 * Tests the laser ship, the thunder ship and the mothership, first on templates built in code and
 * at the end on those from the resources. Random draws are queued by their range before a flight
 * starts, which fixes waits, orbit times and axes, so results can be checked to the frame. Digs
 * land in the recorded calls, while shots and strike effects are logged when they spawn.
 * ResetPlanet sends ships back to the pool between rounds, and some tests rely on the next launch
 * reusing the same object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Engine/Core/RandomScript.h"
#include "Engine/Effects/LightningBoltPrefabScript.h"
#include "Engine/Physics3D/RaycastHit.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshFilter.h"
#include "Engine/Resources/Resources.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetDraws.h"
#include "MainGame/Scripts/GameLogic/Planet/PlanetSpawnTable.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "MainGame/Scripts/Weapon/BaseBullet.h"
#include "MainGame/Scripts/Weapon/LaserShip1Controller.h"
#include "MainGame/Scripts/Weapon/MotherShipController.h"
#include "MainGame/Scripts/Weapon/ThunderShipController.h"
#include "Tests/MainGame/Weapon/WeaponFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;
using Engine::RandomScript;

// Degrees between two positions seen along an axis through the centre.
double TurnAbout(const glm::vec3& axis, const glm::vec3& from, const glm::vec3& to) {
    // Both positions lose their part along the axis, leaving two vectors in the plane of the turn.
    // The angle comes from atan2 of their signed cross and dot products: about z, from (1, 0, 5)
    // to (0, 1, 5), the flattened vectors give atan2(1, 0) = 90. Doubles are used because the
    // tested steps are as small as 0.05 degrees.
    const glm::dvec3 a = glm::normalize(glm::dvec3(axis));
    const glm::dvec3 p = glm::dvec3(from) - a * glm::dot(a, glm::dvec3(from));
    const glm::dvec3 q = glm::dvec3(to) - a * glm::dot(a, glm::dvec3(to));
    return glm::degrees(std::atan2(glm::dot(glm::cross(p, q), a), glm::dot(p, q)));
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class GunshipsTest : public WeaponFixture {
protected:
    // Queued draws are cleared first, so each test starts with none. The bullet carries a log
    // component labelled Shot, through which the tests later read where each shot left the gun.
    void SetUp() override {
        WeaponFixture::SetUp();
        RandomScript::Clear();
        auto [bullet, b] = Projectile<BaseBullet>("BulletGunMothership", LayermaskMgr::Layer_Bullet, 0.3f, false, true);
        b->speed = 0;  // shots stay where they leave the muzzle
        b->radiusHole = 2;
        bullet->AddComponent<SpawnLog>()->label = "Shot";
        UseTemplate(PrefabName::BulletGunMothership, bullet);
    }
    void TearDown() override {
        // Draws that a test queued but did not use are dropped, or the next test would receive
        // them.
        RandomScript::Clear();
        WeaponFixture::TearDown();
    }

    // The template is built on the first call and reused afterwards, so a later call in the same
    // test can get the pooled ship back. The beam starts 2.5 ahead of the ship: at z = -60 and
    // facing +z, its origin is at -57.5.
    LaserShip1Controller* Laser(const glm::vec3& at) {
        if (!laser_) {
            laser_ = GameObject::CreateTemplate("LaserShip1");
            Child(laser_, "Laser")->transform()->SetLocalPosition({0, 0, 2.5f});
            laser_->AddComponent<LaserShip1Controller>()->radiusDestroy = 2;
        }
        return SpawnAt<LaserShip1Controller>(laser_, at);
    }
    // Builds the ship once with a bolt that runs from boltSource to boltEnd. The explosion is an
    // effect logged under the name Strike, so tests can count impacts. The other values reappear
    // in the expectations: 10 degrees a frame at full spin and a dig radius of 3.
    ThunderShipController* Thunder(const glm::vec3& at) {
        if (!thunder_) {
            thunder_ = GameObject::CreateTemplate("ThunderShip");
            Child(thunder_, "pivot");
            GameObject* source = Child(thunder_, "boltSource");
            source->transform()->SetLocalPosition({0, 0, 2});
            GameObject* end = Child(thunder_, "boltEnd");
            auto* bolt = thunder_->AddComponent<Engine::LightningBoltPrefabScript>();
            bolt->source = source;
            bolt->destination = end;
            auto* s = thunder_->AddComponent<ThunderShipController>();
            s->maxSpeedRotate = 10;
            s->radiusAttack = 3;
            s->effectExplosion = Effect("Strike");
        }
        return SpawnAt<ThunderShipController>(thunder_, at);
    }
    // One gun on each flank: "gun left/gun/barrel/firePoint" at x = -3, the right one at +3.
    MotherShipController* Mother() {
        // The template is made once, so repeated launches go through the same pool. Both flanks
        // have the same structure and differ only in the sign of x, which is how a shot's position
        // reveals the flank it came from.
        if (!mother_) {
            mother_ = GameObject::CreateTemplate("Mothership");
            Child(mother_, "model");
            for (auto [flank, x] : {std::pair{"gun left", -3.f}, std::pair{"gun right", 3.f}}) {
                GameObject* gun = Engine::GameObject::Create("gun", Child(mother_, flank)->transform());
                gun->transform()->SetLocalPosition({x, 0, 0});
                GameObject* barrel = Engine::GameObject::Create("barrel", gun->transform());
                Engine::GameObject::Create("firePoint", barrel->transform())->transform()->SetLocalPosition({0, 0, 1});
            }
            mother_->AddComponent<MotherShipController>();
        }
        return SpawnAt<MotherShipController>(mother_, {-200, 0, 0});
    }
    // Searches below the first gun of the chosen flank. The result is a live transform, so its
    // position moves with the ship and has to be read in the frame of interest.
    static Engine::Transform* FirePoint(const MotherShipController* m, bool left) {
        return TransformUltil::FindTransformRecursive(left ? m->trGunLefts[0] : m->trGunRights[0], "firePoint");
    }
    static bool LaserOn(const LaserShip1Controller* s) { return s->trLaser->gameObject()->activeSelf(); }

    std::shared_ptr<GameObject> laser_, thunder_, mother_;
};

// --- Laser ---

TEST_F(GunshipsTest, TheLaserDigsOnItsSecondFrameThenEveryThirteenthAndMissesCountDownToo) {
    FillPlanet(20);
    struct Case {
        const char* name;
        std::function<bool(int)> onPlanet;  // by burst frame, from 1
        int frames;
        std::vector<int> holes;
    };
    // The steady case digs 13 frames apart. In the long miss the beam is off the planet from frame
    // 3 to 30; the countdown still runs out in that time, so the first hit again, in frame 31,
    // digs at once.
    const Case cases[] = {
        {"steady", [](int) { return true; }, 30, {2, 15, 28}},
        {"long miss", [](int f) { return f <= 2 || f >= 31; }, 31, {2, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        LaserShip1Controller* s = Laser({0, 0, -60});
        // The direction has to be set before the step, because the beam casts its ray during the
        // frame. For frame 1 that means before the coroutine starts.
        auto aim = [&](int frame) { s->transform()->SetForward(c.onPlanet(frame) ? glm::vec3(0, 0, 1) : glm::vec3(0, 0, -1)); };
        // The first wait is fixed at 2 s, and the burst of 100 s below outlasts the whole test, so
        // no pause disturbs the frame count.
        RandomScript::Queue(2.0f, 3.0f, {2.0f});
        aim(1);
        s->StartCoroutine(s->ieActiveLaser(100));
        for (int i = 0; i < 300 && !LaserOn(s); ++i) Step();
        ASSERT_TRUE(LaserOn(s)) << "shown after the first wait";
        // Burst frame 1 ran in the frame that showed the beam.
        Engine::RaycastHit hit;
        ASSERT_TRUE(Engine::Physics::Raycast({{0, 0, -60}, {0, 0, 1}}, hit, 350, LayermaskMgr::maskCorePlanet()));
        // The beam is as long as the distance from its own origin to the hit point. The expected
        // point comes from a separate ray from the ship's centre along the same line.
        EXPECT_NEAR(s->trLaser->localScale().z, glm::length(hit.point - s->trLaser->position()), 1e-3f);
        EXPECT_EQ(glm::vec2(s->trLaser->localScale()), glm::vec2(1, 1));
        std::vector<int> holes;
        // A dig made before the counted loop is entered as frame 1. It would then show up in the
        // comparison, where no case expects a 1.
        for (const DestroyCall& d : calls) {
            EXPECT_EQ(d.radius, 2);
            holes.push_back(1);
        }
        float lastLength = s->trLaser->localScale().z;
        for (int frame = 2; frame <= c.frames; ++frame) {
            aim(frame);
            const size_t before = calls.size();
            Step();
            if (calls.size() > before) holes.push_back(frame);
            if (!c.onPlanet(frame)) {
                EXPECT_EQ(s->trLaser->localScale().z, lastLength) << "a miss keeps the length, frame " << frame;
            }
            lastLength = s->trLaser->localScale().z;
        }
        EXPECT_EQ(holes, c.holes);
        ResetPlanet();
    }
}

// The countdown belongs to the ship and not to the burst. If each burst reset it, short bursts
// like these would dig in their second frame every time.
TEST_F(GunshipsTest, TheLaserCountdownCarriesAcrossThePauseBetweenBursts) {
    FillPlanet(20);
    LaserShip1Controller* s = Laser({0, 0, -60});
    s->transform()->SetForward({0, 0, 1});
    RandomScript::Queue(2.0f, 3.0f, {2.0f});
    RandomScript::Queue(2.0f, 4.0f, {2.0f});
    // Four and a half frames are used rather than five, so rounding of the summed frame times
    // cannot decide whether the fifth frame still belongs to the burst.
    s->StartCoroutine(s->ieActiveLaser(4.5f / 90));  // five frames a burst
    for (int i = 0; i < 300 && !LaserOn(s); ++i) Step();
    ASSERT_TRUE(LaserOn(s));
    for (int frame = 2; frame <= 5; ++frame) Step();
    EXPECT_FALSE(LaserOn(s)) << "hidden after its fifth frame";
    ASSERT_EQ(calls.size(), 1u) << "dug in frame 2";
    for (int i = 0; i < 400 && !LaserOn(s); ++i) Step();
    ASSERT_TRUE(LaserOn(s)) << "shown again after the pause";
    calls.clear();
    // Frame 5 of burst 1 left the countdown at 8: burst 2 digs in its tenth frame, not its second.
    std::vector<int> holes;
    for (int frame = 1; frame <= 5; ++frame) {
        const size_t before = calls.size();
        Step();
        if (calls.size() > before) holes.push_back(frame);
    }
    EXPECT_TRUE(holes.empty());
    // Only the first pause was queued, so this one can be as long as 4 s. The limit of 400 frames
    // is about 4.4 s and covers it.
    for (int i = 0; i < 400 && !LaserOn(s); ++i) Step();
    for (int frame = 1; frame <= 5; ++frame) {
        const size_t before = calls.size();
        Step();
        if (calls.size() > before) holes.push_back(frame);
    }
    EXPECT_EQ(holes, (std::vector<int>{5})) << "burst 3, frame 5 (4 frames of burst 2 and 5 of burst 3 after 12)";
}

// Runs once with a ShieldWeapon component and once with the tag alone. In both rounds the beam
// must stop at the box and dig nothing; damage can only be read in the first.
TEST_F(GunshipsTest, ALaserOnAShieldDamagesItInsteadOfDigging) {
    FillPlanet(20);
    for (bool withWeapon : {true, false}) {
        SCOPED_TRACE(withWeapon);
        calls.clear();
        // A shield box in the beam's way, on the layer the beam looks at.
        Engine::GameObject* go = Engine::GameObject::Create("Shield");
        go->SetTag("Shield");
        go->SetLayer(Layer(LayermaskMgr::Layer_CorePlanet));
        go->transform()->SetPosition({0, 0, -40});
        go->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(4));
        ShieldWeapon* shield = withWeapon ? go->AddComponent<ShieldWeapon>() : nullptr;
        LaserShip1Controller* s = Laser({0, 0, -60});
        s->transform()->SetForward({0, 0, 1});
        RandomScript::Queue(2.0f, 3.0f, {2.0f});
        s->StartCoroutine(s->ieActiveLaser(100));
        // The beam appears after 2 s, which leaves about 45 frames of fire. Hits in frames 2, 15,
        // 28 and 41 would make four, so requiring three leaves a margin.
        StepSeconds(2.5);
        EXPECT_TRUE(calls.empty()) << "nothing dug behind the shield";
        if (shield) {
            EXPECT_GE(shield->damage.size(), 3u) << "every 13th frame";
            for (float d : shield->damage) EXPECT_EQ(d, 3);
        }
        // The box is 4 deep around z = -40, so its near face is at -42. From the beam's origin at
        // -57.5 that leaves 15.5 units.
        EXPECT_NEAR(s->trLaser->localScale().z, 57.5f - 42, 1e-3f) << "the beam ends on the shield";
        ResetPlanet();
        // The shield is destroyed at once, so that it does not stand in the beam of the next
        // round.
        Engine::Object::DestroyImmediate(go);
    }
}

// --- Laser ship ---

TEST_F(GunshipsTest, TheLaserShipDescendsTheTapLineOrbitsFacingTheCentreAndLeavesWithItsBeamOff) {
    const glm::vec3 hit(10, 12, -25);
    const glm::vec3 u = glm::normalize(hit);
    LaserShip1Controller* s = Laser(130.f * u);
    // The values are queued under the ranges that the ship draws from. The orbit is the shortest
    // possible, 19 s, and the first burst the longest, 11 s, which makes the orbit end inside the
    // second burst.
    RandomScript::Queue(19, 25, {19});
    RandomScript::Queue(2.0f, 3.0f, {2.0f});
    RandomScript::Queue(8.0f, 11.0f, {11.0f});
    RandomScript::Queue(2.0f, 4.0f, {2.0f});  // bursts: 2-13 s and 15-26 s after arrival
    RandomScript::Queue(-1.0f, 1.0f, {0.6f, -0.5f, 0});  // an orbit axis across the tap line
    s->StartMove(hit);
    // Facing the centre means that forward is the opposite of u, so their sum is nearly zero.
    EXPECT_LT(glm::length(s->transform()->forward() + u), 1e-5f) << "facing the centre";
    float last = 130;
    int frames = 0;
    for (; frames < 10 * 90; ++frames) {
        Step();
        const float r = glm::length(s->transform()->position());
        // Arrival is recognised by the distance to the centre no longer changing. The orbit keeps
        // the radius, so the first frame without a change ends the descent.
        if (std::abs(r - last) < 1e-4f) break;
        last = r;
    }
    const float r = glm::length(s->transform()->position());
    // The radius is drawn by the ship, so the expected time is worked out from the one it reached:
    // at r = 55 it is 75 / 25 = 3 s, or 270 frames.
    EXPECT_NEAR(frames, (130 - r) / 25 * 90, 2) << "25 units a second";
    EXPECT_GE(r, 52 - 1e-3f);
    EXPECT_LE(r, 60 + 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(s->transform()->position()), u), 0.9999f) << "on the tap line";
    // The orbit: 0.12 degrees a frame about the drawn axis, nose on the centre, for 19 s.
    int orbitFrames = 0, beamFrames = 0, offPace = 0;
    glm::vec3 before = s->transform()->position();
    while (orbitFrames < 30 * 90) {
        Step();
        const glm::vec3 p = s->transform()->position();
        // Moving outwards past the orbit radius marks the departure, and that frame is no longer
        // counted as orbit.
        if (glm::length(p) > r + 1e-3f) break;
        ++orbitFrames;
        beamFrames += LaserOn(s);
        EXPECT_GT(glm::dot(s->transform()->forward(), -glm::normalize(p)), 0.999f);
        // Frames that turn by anything other than 0.12 degrees are counted instead of failing at
        // once, because the last frame of the orbit may stand still.
        offPace += std::abs(TurnAbout(s->rdAxis, before, p) - 0.12) > 2e-3;
        before = p;
    }
    EXPECT_LE(offPace, 1) << "the frame the orbit ends turns nothing";
    EXPECT_NEAR(orbitFrames, 19 * 90, 2);
    // The first burst gives its full 11 s. The second starts at 15 s and is cut off at 19 s,
    // giving 4 more, so the beam is on for about 1350 frames.
    EXPECT_NEAR(beamFrames, (11 + 4) * 90, 4);
    EXPECT_FALSE(LaserOn(s)) << "hidden as it leaves, in the middle of its second burst";
    StepSeconds(3);
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_NEAR(glm::length(s->transform()->position()), 140, 1e-3f);
    EXPECT_FALSE(LaserOn(s));
}

// --- Thunder ship ---

TEST_F(GunshipsTest, TheThunderShipArrivesInFourSecondsSpinsUpOverSevenAndOrbitsSlowly) {
    const glm::vec3 hit(-8, 20, -14);
    const glm::vec3 u = glm::normalize(hit);
    ThunderShipController* s = Thunder(130.f * u);
    // Fixing the orbit at 15.5 s lets the end of this test place one check just before the
    // departure and one just after it.
    RandomScript::Queue(15.0f, 18.0f, {15.5f});
    RandomScript::Queue(-1.0f, 1.0f, {0.5f, 0.2f, 0});  // an orbit axis across the tap line
    s->StartMove(hit);
    StepSeconds(2);
    const float halfway = glm::length(s->transform()->position());
    StepSeconds(1.9);
    EXPECT_EQ(s->currentRotateSpeed, 0);
    StepSeconds(0.1);
    const float r = glm::length(s->transform()->position());
    // Half the time of an ease-out sine covers sin(45 degrees), about 0.707, of the way. With r =
    // 70 that is some 42 of the 60 units, where a linear move would have covered 30.
    EXPECT_NEAR(130 - halfway, std::sin(glm::quarter_pi<float>()) * (130 - r), 0.05f) << "4 s, ease out sine";
    EXPECT_GE(r, 65 - 1e-3f);
    EXPECT_LE(r, 77 + 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(s->transform()->position()), u), 0.9999f);
    EXPECT_LT(s->currentRotateSpeed, 0.1f) << "no spin at arrival";
    const glm::vec3 p0 = s->transform()->position();
    Step();
    EXPECT_NEAR(TurnAbout(s->rdAxis, p0, s->transform()->position()), 0.05, 2e-3) << "0.05 degrees a frame";
    EXPECT_GT(glm::dot(s->transform()->forward(), -glm::normalize(s->transform()->position())), 0.999f);
    StepSeconds(3.5);
    // The spin rises linearly: after 3.5 of the 7 s it is half of the maximum of 10.
    EXPECT_NEAR(s->currentRotateSpeed, 5, 0.1f);
    StepSeconds(3.5);
    EXPECT_NEAR(s->currentRotateSpeed, 10, 1e-4f);
    const glm::quat spin0 = s->trPivot->localRotation();
    Step();
    // Multiplying by the inverse of the earlier rotation leaves only the turn made in this one
    // frame.
    const glm::quat turn = s->trPivot->localRotation() * glm::inverse(spin0);
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 10, 0.01f) << "10 degrees a frame";
    // The sign of the axis is left open, so the spin may go either way round.
    EXPECT_GT(std::abs(glm::axis(turn).z), 0.9999f) << "about its own z";
    // 15.5 s of orbit from arrival, then 140 out in 3 s.
    StepSeconds(15.5 - 7.1);
    EXPECT_NEAR(glm::length(s->transform()->position()), r, 1e-3f);
    StepSeconds(0.3);
    EXPECT_GT(glm::length(s->transform()->position()), r + 0.1f);
    StepSeconds(3);
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_NEAR(glm::length(s->transform()->position()), 140, 1e-3f);
}

TEST_F(GunshipsTest, AThunderStrikeDigsWhereItsBoltLandsOrBoltsIntoTheMiddleWhenAllTwentyRaysMiss) {
    for (bool planetBelow : {true, false}) {
        SCOPED_TRACE(planetBelow);
        calls.clear();
        SpawnLog::entries.clear();
        // The terrain is emptied in each round, as the first one leaves blocks behind. In the
        // round without a planet the change still has to be applied before the rays are cast.
        planet->Clear();
        if (planetBelow) FillPlanet(20);
        else Apply();
        ThunderShipController* s = Thunder({0, 0, -70});
        s->transform()->SetForward({0, 0, 1});
        // The strike is called directly, with no flight or timer around it, so its results can be
        // read without stepping a frame.
        s->Strike();
        const auto bolt = s->lightningScript->lastBoltPoints();
        ASSERT_FALSE(bolt.empty()) << "a bolt either way";
        EXPECT_EQ(bolt.front(), s->lightningScript->source->transform()->position()) << "from the ship";
        EXPECT_FLOAT_EQ(s->lightningScript->timeActiveLighting, 0.3f);
        EXPECT_LT(glm::length(s->lightningScript->destination->transform()->position() - bolt.back()), 1e-4f);
        if (planetBelow) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].radius, 3);
            EXPECT_EQ(calls[0].position, bolt.back()) << "the bolt ends at the hole";
            // On a sphere of radius 20 the near surface lies at z = -sqrt(400 - x² - y²): at x =
            // 3, y = 0 that is about -19.8. The tolerance of 1.5 allows for the steps of the
            // blocks.
            EXPECT_NEAR(bolt.back().z, -std::sqrt(400 - bolt.back().x * bolt.back().x - bolt.back().y * bolt.back().y), 1.5f)
                << "on the surface, below a ray parallel to the ship's facing";
            ASSERT_EQ(SpawnLog::Count("Strike"), 1);
            EXPECT_EQ(SpawnLog::entries[0].position, bolt.back());
        } else {
            EXPECT_TRUE(calls.empty());
            // With no hit the bolt still needs an end, and that end lies within 5 units of the
            // centre.
            EXPECT_LE(glm::length(bolt.back()), 5 + 1e-4f);
            EXPECT_EQ(SpawnLog::Count("Strike"), 0);
        }
        ResetPlanet();
    }
}

TEST_F(GunshipsTest, TheFirstStrikeComesOneToTwoSecondsAfterArrivalThenEveryTwoToThree) {
    FillPlanet(30);
    ThunderShipController* s = Thunder({0, 0, -130});
    // The longest orbit is queued so that many strikes fit in. The strike intervals stay random,
    // which is why ranges are checked and not exact times.
    RandomScript::Queue(15.0f, 18.0f, {18.0f});
    s->StartMove({0, 0, -30});
    StepSeconds(4);
    std::vector<double> strikes;
    for (int frame = 1; frame <= 19 * 90; ++frame) {
        const size_t before = calls.size();
        Step();
        if (calls.size() > before) strikes.push_back(frame * kFrame);
    }
    // Even the slowest sequence, at 2, 5, 8, 11, 14 and 17 s, gives six strikes within the 18 s.
    ASSERT_GE(strikes.size(), 6u);
    EXPECT_GE(strikes[0], 1 - 0.03);
    // The tolerance of 0.03 s is a little under three frames, for waits that end on a frame
    // boundary.
    EXPECT_LE(strikes[0], 2 + 0.03);
    for (size_t i = 1; i < strikes.size(); ++i) {
        EXPECT_GE(strikes[i] - strikes[i - 1], 2 - 0.03);
        EXPECT_LE(strikes[i] - strikes[i - 1], 3 + 0.03);
    }
    EXPECT_LE(strikes.back(), 18 + 0.03) << "none once the orbit is over";
}

// --- Mothership ---

TEST_F(GunshipsTest, TheMothershipCrossesInFrontOfTheTapFiringWithTheGunsOfTheDrawnFlank) {
    const glm::vec3 hit(0, 0, -20), campos(0, 0, -140), up(0, 1, 0);
    // The two draws sit on either side of the limit of 50: 49 sends the ship in from the left and
    // 50 from the right.
    for (int draw : {49, 50}) {
        SCOPED_TRACE(draw);
        SpawnLog::entries.clear();
        MotherShipController* m = Mother();
        RandomScript::Queue(0, 100, {draw});
        m->StartMove(hit, campos, up);
        // One sign describes the whole pass. The ship starts at s * 150 along the side axis and
        // ends at -s * 150, so the same expectations serve both directions.
        const float s = draw < 50 ? -1.f : 1.f;
        EXPECT_EQ(m->isMoveFromSideLeft, draw < 50);
        const float d = glm::length(m->targetpos);
        EXPECT_GE(d, 60);
        EXPECT_LE(d, 74);
        // The distance drawn is a whole number, so it must equal its own floor.
        EXPECT_EQ(d, std::floor(d));
        EXPECT_LT(glm::length(glm::normalize(m->targetpos) - glm::vec3(0, 0, -1)), 1e-5f);
        const glm::vec3 side(1, 0, 0);  // unit(targetpos x up)
        auto at = [&](float along) { return m->targetpos + along * side; };
        EXPECT_LT(glm::length(m->transform()->position() - at(s * 150)), 1e-3f);
        EXPECT_LT(glm::length(m->transform()->forward() + s * side), 1e-5f) << "facing along its pass";
        int fromFlank = 0, fromOther = 0, late = 0;
        std::vector<int> shotFrames;
        for (int frame = 1; frame <= 8 * 90; ++frame) {
            const size_t before = SpawnLog::entries.size();
            Step();
            // Each leg may end a frame late; the pass moves 5/90 units a frame.
            const glm::vec3 p = m->transform()->position();
            // The pass has three legs: from 150 to 10 in 1 s, from 10 to -15 in 5 s while firing,
            // and from -15 to -150 in 1 s, all multiplied by s.
            if (frame == 90) {
                EXPECT_LT(glm::length(p - at(s * 10)), 1e-3f) << "after 1 s";
            }
            if (frame == 6 * 90) {
                EXPECT_LT(glm::length(p - at(-s * 15)), 0.12f) << "after 6 s";
            }
            // By now each of the three legs may have ended a frame late, so the last position is
            // read three frames after the 7 s mark.
            if (frame == 7 * 90 + 3) {
                EXPECT_LT(glm::length(p - at(-s * 150)), 1e-3f) << "after 7 s";
            }
            for (size_t i = before; i < SpawnLog::entries.size(); ++i) {
                const glm::vec3 shot = SpawnLog::entries[i].position;
                // The fire point is read after the step, when the ship may have moved on by 5/90,
                // about 0.06 units. The limit of 0.1 covers that and is far below the 6 units
                // between the flanks.
                const bool flank = glm::length(shot - FirePoint(m, s < 0)->position()) < 0.1f;
                fromFlank += flank;
                fromOther += !flank;
                late += frame > 6 * 90;
                shotFrames.push_back(frame);
            }
        }
        EXPECT_FALSE(m->gameObject()->activeSelf());
        EXPECT_EQ(fromOther, 0);
        EXPECT_EQ(late, 0) << "no shot once the firing pass is over";
        // The firing leg lasts 5 s, enough for about 25 shots at 0.2 s. The shortest burst has 20
        // and takes 4 s, and the pause of at least 2 s after it outlasts the leg, so a second
        // burst never starts and all the gaps are 18 frames.
        ASSERT_GE(fromFlank, 20);
        EXPECT_NEAR(shotFrames[0], 90, 1) << "the first shot as the firing pass begins";
        for (size_t i = 1; i < shotFrames.size(); ++i) EXPECT_NEAR(shotFrames[i] - shotFrames[i - 1], 18, 1);
    }
}

TEST_F(GunshipsTest, AMothershipGunFiresBurstsOfTwentyToTwentyNineWithPausesOfTwoToThreeSeconds) {
    MotherShipController* m = Mother();
    m->transform()->SetPosition({0, 0, -70});
    // The shortest and the longest burst are queued, followed by the shortest and the longest
    // pause, so both ends of each range are tried.
    RandomScript::Queue(20, 30, {20, 29});
    RandomScript::Queue(2.0f, 3.0f, {2.0f, 3.0f});
    Engine::Transform* gun = m->trGunLefts[0];
    m->StartCoroutine(m->ieGunAttack(gun, FirePoint(m, true)));
    // The list starts with frame 0 because the first shot is fired as the coroutine starts, before
    // any step is counted.
    std::vector<int> frames{0};
    for (int frame = 1; frame <= 16 * 90; ++frame) {
        const size_t before = SpawnLog::entries.size();
        Step();
        if (SpawnLog::entries.size() > before) frames.push_back(frame);
    }
    // The two bursts hold 20 + 29 = 49 shots, so the fiftieth proves that firing resumed after the
    // second pause.
    ASSERT_GE(frames.size(), 50u);
    std::vector<int> gaps;
    for (size_t i = 1; i < frames.size(); ++i) gaps.push_back(frames[i] - frames[i - 1]);
    for (size_t i = 0; i < gaps.size(); ++i) {
        // A pause follows the burst's last 0.2 s wait: each of the two may end a frame late.
        const int expected = i == 19 ? 18 + 180 : i == 48 ? 18 + 270 : 18;
        // Gap 19 lies between shots 20 and 21 and should be 18 + 180 = 198 frames. Gap 48 lies
        // between shots 49 and 50 and should be 18 + 270 = 288. These two join two waits, so they
        // get twice the tolerance.
        EXPECT_NEAR(gaps[i], expected, i == 19 || i == 48 ? 2 : 1) << "gap " << i;
    }
    EXPECT_EQ(SpawnLog::entries[0].rotation, gun->rotation()) << "with the gun's turn";
}

// --- Pooling ---

TEST_F(GunshipsTest, AGunshipPooledMidFlightStartsNothingInThePoolAndItsNextFlightIsNew) {
    struct Case {
        const char* name;
        std::function<Engine::Behaviour*(const glm::vec3&)> launch;
        double pooledAfter;
        // Half a second into the flight to (0, 20, 0), which the first flight never went near.
        std::function<bool(const glm::vec3&)> onNewFlight;
    };
    // On the new flight the ship comes down the y axis from 130. It must have left its start but
    // not yet be at 60, and x and z must be zero, which a leg left over from the flight towards -z
    // would break.
    auto descending = [](const glm::vec3& p) { return p.y < 129 && p.y > 60 && glm::length(glm::vec2(p.x, p.z)) < 1e-3f; };
    const Case cases[] = {
        {"laser ship, approaching",
         [&](const glm::vec3& hit) {
             auto* s = Laser(130.f * glm::normalize(hit));
             s->StartMove(hit);
             return s;
         },
         1, descending},
        {"thunder ship, approaching",
         [&](const glm::vec3& hit) {
             auto* s = Thunder(130.f * glm::normalize(hit));
             s->StartMove(hit);
             return s;
         },
         2, descending},
        {"mothership, firing",
         [&](const glm::vec3& hit) {
             auto* s = Mother();
             s->StartMove(hit, {0, 0, -140}, {0, 1, 0});
             return s;
         },
         3, [](const glm::vec3& p) { return p.y > 10; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Behaviour* ship = c.launch({0, 0, -20});
        StepSeconds(c.pooledAfter);
        // The reset takes the ship out in the middle of its flight, with a move and coroutines
        // still under way.
        ResetPlanet();
        ASSERT_FALSE(ship->gameObject()->activeSelf());
        const glm::vec3 parked = ship->transform()->position();
        const size_t shots = SpawnLog::entries.size();
        {
            Engine::LogCapture log;
            // The wait is longer than the mothership's whole 7 s pass, so a leg or shot left over
            // from it would have had time to show.
            StepSeconds(8);
            for (const auto& line : log.Lines()) {
                if (line.type != Engine::LogType::Log) ADD_FAILURE() << line.text;
            }
        }
        EXPECT_EQ(ship->transform()->position(), parked) << "no leftover leg went on";
        EXPECT_EQ(SpawnLog::entries.size(), shots);
        EXPECT_EQ(ship->runningCoroutineCount(), 0);
        // Handed out again: only the new flight.
        Engine::Behaviour* again = c.launch({0, 20, 0});
        // The pool must hand out the very same object. Otherwise a fresh ship would pass the
        // checks below without proving that the old one was cleaned up.
        ASSERT_EQ(again, ship);
        StepSeconds(0.5);
        EXPECT_TRUE(c.onNewFlight(ship->transform()->position())) << "on its way to the new point";
        // Kill returns how many tweens it ended on this transform. A count of 2 would mean that
        // the first flight was still pulling at the ship.
        EXPECT_EQ(Engine::Tweens::Kill(ship->transform()), 1) << "one leg at a time";
        ResetPlanet();
    }
}

// Normalising a zero or tiny axis would divide by almost nothing and spread NaN into position and
// rotation. The orbit is started on its own here, and both ships must stay exactly where they are.
TEST_F(GunshipsTest, AnOrbitAxisDrawnAtTheCentreTurnsNothing) {
    const std::function<Engine::Behaviour*()> ships[] = {
        [&] {
            auto* s = Laser({0, 0, -55});
            s->StartCoroutine(s->ieFlyToOrbit());
            return static_cast<Engine::Behaviour*>(s);
        },
        [&] {
            auto* s = Thunder({0, 0, -70});
            s->StartCoroutine(s->ieFlyToOrbit());
            return static_cast<Engine::Behaviour*>(s);
        },
    };
    // The centre itself, and a point too close to it to give a direction.
    for (const glm::vec3 axis : {glm::vec3(0), glm::vec3(4e-6f, 0, 0)}) {
        for (const auto& launch : ships) {
            // The axis is drawn as three numbers from the same range, so the three queued values
            // become its x, y and z.
            RandomScript::Queue(-1.0f, 1.0f, {axis.x, axis.y, axis.z});
            Engine::Behaviour* s = launch();
            const glm::vec3 p = s->transform()->position();
            const glm::quat q = s->transform()->rotation();
            Step(10);
            EXPECT_EQ(s->transform()->position(), p);
            EXPECT_EQ(s->transform()->rotation(), q);
            EXPECT_TRUE(Finite(s->transform()->forward()));
            ResetPlanet();
        }
    }
}

// --- Shipped templates ---

TEST_F(GunshipsTest, ATapSpawnsEachGunshipWhereTheTableSaysAndStartsItsFlight) {
    PlanetShot shot;
    shot.hit = {0, 0, -25};
    shot.spawnPoint = {0, 0, -140};
    shot.spawnUp = {0, 1, 0};
    // The second value is the distance from the centre at which the ship must appear. For the
    // mothership 0 only selects the other check, since its start call moves it to the side at
    // once.
    const std::pair<WeaponType, float> ships[] = {{WeaponType::LaserShip1, 130}, {WeaponType::ThunderShip, 130}, {WeaponType::Mothership, 0}};
    for (const auto& [weapon, spawnRadius] : ships) {
        SCOPED_TRACE(int(weapon));
        shot.weapon = weapon;
        // The return value of 1 confirms that the shot created one object, and the typed searches
        // below find it.
        ASSERT_EQ(PlanetSpawnTable::Spawn(shot, *mgr->prefabMgr, PlanetDraws::Shared()), 1);
        Engine::Behaviour* ship = nullptr;
        if (weapon == WeaponType::LaserShip1) ship = Engine::GameObject::FindObjectOfType<LaserShip1Controller>();
        if (weapon == WeaponType::ThunderShip) ship = Engine::GameObject::FindObjectOfType<ThunderShipController>();
        if (weapon == WeaponType::Mothership) ship = Engine::GameObject::FindObjectOfType<MotherShipController>();
        ASSERT_NE(ship, nullptr);
        const glm::vec3 p = ship->transform()->position();
        if (spawnRadius > 0) {
            EXPECT_LT(glm::length(p - glm::vec3(0, 0, -spawnRadius)), 1e-3f) << "on the tap line";
        } else {
            EXPECT_GT(std::abs(p.x), 140) << "placed by its pass at once, 150 out to one side";
        }
        // No frame has been stepped yet, so a running tween can only come from the start call made
        // during the spawn.
        EXPECT_TRUE(Engine::Tweens::IsTweening(ship->transform())) << "its start call ran";
        ResetPlanet();
    }
}

TEST_F(GunshipsTest, TheShippedGunshipsLoadWithTheirPartsAndTheBeamRunsOneUnitAlongZ) {
    // Entries with an empty list still check that the template loads without warnings and that a
    // body, if it has one, has no gravity.
    const std::pair<const char*, std::vector<const char*>> parts[] = {
        {"Weapons/LaserShip1", {"Laser"}},
        {"Weapons/ThunderShip", {"pivot"}},
        {"Weapons/Mothership", {"gun left", "gun right"}},
        {"Bullets/BulletGunMothership", {}},
        {"Effects/ThunderStrike", {}},
    };
    for (const auto& [path, names] : parts) {
        Engine::LogCapture log;
        auto t = Engine::Resources::Load<GameObject>(path);
        ASSERT_TRUE(t) << path;
        for (const auto& line : log.Lines()) {
            if (line.type != Engine::LogType::Log) ADD_FAILURE() << path << ": " << line.text;
        }
        for (const char* name : names) EXPECT_NE(TransformUltil::FindTransformRecursive(t->transform(), name), nullptr) << path << " " << name;
        if (auto* body = t->GetComponent<Engine::Rigidbody>()) {
            EXPECT_FALSE(body->useGravity()) << path;
        }
    }
    for (PrefabName name : {PrefabName::LaserShip1, PrefabName::ThunderShip, PrefabName::Mothership, PrefabName::BulletGunMothership}) {
        Engine::LogCapture log;
        auto t = mgr->prefabMgr->GetPrefab(name);
        ASSERT_TRUE(t) << EnumNames::ToString(name);
        // The controllers are checked on a spawned copy, so gun lists and part references are
        // those that a ship in play would have.
        Engine::GameObject* live = SimplePool::Spawn(t, {0, 0, -100}, glm::quat(1, 0, 0, 0));
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live->layer(), Layer(name == PrefabName::BulletGunMothership ? LayermaskMgr::Layer_Bullet : LayermaskMgr::Layer_Weapon));
        if (auto* m = live->GetComponent<MotherShipController>()) {
            EXPECT_GE(m->trGunLefts.size(), 1u);
            // The flanks must have equally many guns, so the drawn side does not change the number
            // of guns that fire.
            EXPECT_EQ(m->trGunLefts.size(), m->trGunRights.size());
        }
        if (auto* th = live->GetComponent<ThunderShipController>()) {
            ASSERT_NE(th->lightningScript, nullptr);
            EXPECT_NE(th->effectExplosion, nullptr);
        }
        if (auto* l = live->GetComponent<LaserShip1Controller>()) {
            EXPECT_FALSE(LaserOn(l)) << "hidden until it fires";
            const auto* mesh = l->trLaser->gameObject()->GetComponent<Engine::MeshFilter>();
            ASSERT_TRUE(mesh && mesh->sharedMesh);
            const Engine::Bounds b = mesh->sharedMesh->bounds();
            // A mesh from z = 0 to 1, centred on x and y, lets the z scale serve directly as the
            // beam's length: a scale of 15.5 draws 15.5 units forward from the muzzle. With a mesh
            // centred on z, half the beam would stick out behind.
            EXPECT_NEAR(b.min().z, 0, 1e-5f);
            EXPECT_NEAR(b.max().z, 1, 1e-5f);
            EXPECT_NEAR(b.center.x, 0, 1e-5f);
            EXPECT_NEAR(b.center.y, 0, 1e-5f);
            EXPECT_EQ(l->trLaser->localScale(), glm::vec3(1));
        }
        ResetPlanet();
    }
}

} // namespace
} // namespace WeaponTest
