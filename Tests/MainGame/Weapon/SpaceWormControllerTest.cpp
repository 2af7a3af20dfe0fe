/*
 * Drives a worm's controller through its dive, its digging, its dust and its load errors, using a
 * template built in code. A test builds a worm with some parts left out or added, spawns it
 * through the pool, calls StartMove and then steps the game frame by frame. Random draws come from
 * a script shared by the whole process, so it is cleared before and after each test. Digging is
 * observed through the list of recorded removals, and reuse by returning the worm to its pool and
 * spawning the same template again.
 */
#include <gtest/gtest.h>

#include "Engine/Animation/FollowChainConstraint.h"
#include "Engine/Animation/IKRig.h"
#include "Engine/Core/RandomScript.h"
#include "Engine/Resources/TemplateReader.h"
#include "MainGame/Scripts/Weapon/SpaceWormController.h"
#include "Tests/MainGame/Weapon/CreatureFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;
using Engine::Transform;

// Each switch takes one part out of the worm or adds one, so a test can name the single thing it
// changes and leave the rest at a complete, working creature.
struct Options {
    bool armature = true;
    bool dust = true;
    bool rig = true;
    bool shellOnItsRight = false;
};

// A worm with its front toward -x: a rig first, then "Armature" with a head and four body bones
// behind it, laid out at (speedMove - 1.8) times a spacing of 1, and the dust "effectDig". It
// digs at a point in front of its head.
class SpaceWormControllerTest : public CreatureFixture {
protected:
    static constexpr float kSpeed = 4.8f;  // the body's spacing divides by 3

    void SetUp() override {
        CreatureFixture::SetUp();
        // Draws left in the script by an earlier test would be handed to this one and shift its
        // path, so the script starts empty here and is emptied again in TearDown.
        Engine::RandomScript::Clear();
    }
    void TearDown() override {
        Engine::RandomScript::Clear();
        CreatureFixture::TearDown();
    }
    std::shared_ptr<GameObject> Worm(Options o = {}) {
        auto t = GameObject::CreateTemplate("SpaceWorm");
        t->SetLayer(Layer(LayermaskMgr::Layer_Weapon));
        GameObject* rig = Child(t, "HeadRig");
        auto* w = t->AddComponent<SpaceWormController>();
        w->speedMove = kSpeed;
        w->radiusDig = 2;
        if (o.armature) {
            // The bones are added head first, so armature->GetChild(0) is the head and GetChild(1)
            // to GetChild(4) are the body in order. The tests below index by that order.
            Transform* armature = Child(t, "Armature")->transform();
            std::vector<Transform*> bones;
            for (int i = 0; i < 5; ++i) {
                bones.push_back(GameObject::Create(i ? "Bone" : "Head", armature)->transform());
                // Bones rest at 0, 3, 6, 9 and 12. Divided by 4.8 - 1.8 = 3 they land at 0, 1, 2,
                // 3 and 4, which is the spacing of 1 that the body test measures.
                bones.back()->SetLocalPosition({3.0f * float(i), 0, 0});
            }
            // One bone has a rotation of its own, so a layout that reset all rotations to identity
            // would be noticed.
            bones[2]->SetLocalRotation(Engine::Transform::FromEuler({0, 30, 0}));
            Transform* dig = GameObject::Create("pointDig", bones[0])->transform();
            dig->SetLocalPosition({-1, 0, 0});
            w->pointDigs = {dig};
            // The constraint points at bones, so it can be made only inside the armature branch. A
            // worm without an armature still gets its IKRig below, which leaves the armature as
            // the one missing part.
            if (o.rig) {
                auto* follow = rig->AddComponent<Engine::FollowChainConstraint>();
                follow->leader = bones[0];
                follow->first = bones[1];
                follow->last = bones[4];
            }
        }
        if (o.rig) rig->AddComponent<Engine::IKRig>();
        // Without playOnAwake the dust emits only when something plays it, so the dust test
        // controls the emitting state itself.
        if (o.dust) Child(t, "effectDig")->AddComponent<Engine::ParticleSystem>()->main.playOnAwake = false;
        if (o.shellOnItsRight) {
            GameObject* shell = Child(t, "shell");
            shell->transform()->SetLocalPosition({2, 0, 0});
            shell->AddComponent<Engine::BoxCollider>()->SetSize(glm::vec3(1));
        }
        // Holds the template for the length of the test, and lets a test spawn it a second time
        // through keep.back().
        keep.push_back(t);
        return t;
    }
    // Records the removals without making them, so every test point meets the planet.
    void RecordOnly() {
        PlanetTarget::Bind(planet, [this](const glm::vec3& p, float r, bool refresh) { calls.push_back({p, r, refresh}); });
    }
    // Queues the three draws of one point, each from the range -1 to 1. The points used here have
    // a length below 1, for example 0.87 for (0.5, 0.5, 0.5), so they lie inside the unit ball.
    static void QueueBall(glm::vec3 p) { Engine::RandomScript::Queue(-1.0f, 1.0f, {p.x, p.y, p.z}); }
    std::vector<std::shared_ptr<GameObject>> keep;
};

// Radii of the waypoints around the core. The seven are gone through twice to give the 14 core
// points, hence the index i % 7.
constexpr float kCore[] = {35, 30, 25, 20, 30, 39, 47};

TEST_F(SpaceWormControllerTest, ItsPathDivesInWindsThroughTheCoreAndLeavesIn43Waypoints) {
    auto* w = SpawnAt<SpaceWormController>(Worm(), {0, 0, 160});
    // Scripted: every ball draw is (h, h, h) with h = 0.5, the core's directions along (1, 1, 1),
    // the exit's along (-1, -1, -1). (Equal parts: the test does not depend on the order in
    // which a point's three draws are made.)
    const glm::vec3 ball(0.5f), diagonal = glm::normalize(glm::vec3(1));
    // The script must follow the order of the controller's draws: 15 spreads for the way in, then
    // a direction and a spread for each of 14 core points, then one exit direction shared by the
    // 14 spreads that follow.
    for (int i = 0; i < 15; ++i) QueueBall(ball);
    for (int i = 0; i < 14; ++i) {
        QueueBall(glm::vec3(0.3f));
        QueueBall(ball);
    }
    QueueBall(glm::vec3(-0.3f));
    for (int i = 0; i < 14; ++i) QueueBall(ball);
    w->StartMove();
    // Nothing left over shows that the controller drew at least as many points as were queued. The
    // positions below then show that each draw went to its intended use.
    EXPECT_EQ(Engine::RandomScript::Pending(), 0);
    ASSERT_EQ(w->waypoints.size(), 43u);
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-3f; };
    const glm::vec3 z(0, 0, 1);
    // The way in starts 10 below the spawn height of 160 and drops by 9 a point, from 150 to 24.
    // The spread is 6 times the ball draw, so 3 on each axis here.
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(near(w->waypoints[size_t(i)], z * (150 - 9.0f * float(i)) + 6.0f * ball)) << i;
    for (int i = 0; i < 14; ++i) EXPECT_TRUE(near(w->waypoints[size_t(15 + i)], diagonal * kCore[i % 7] + 3.0f * ball)) << i;
    for (int i = 0; i < 14; ++i) {
        EXPECT_TRUE(near(w->waypoints[size_t(29 + i)], -diagonal * (45 + 10.0f * float(i)) + 6.0f * ball)) << i;
    }

    // Drawn: within the spread of each point's centre.
    WeaponUltil::Despawn(w->gameObject());
    w = SpawnAt<SpaceWormController>(keep.back(), {0, 160, 0});
    w->StartMove();
    ASSERT_EQ(w->waypoints.size(), 43u);
    const glm::vec3 u(0, 1, 0);
    // With real draws the exact points are unknown, but a ball draw is at most 1 long, so a point
    // can't lie farther from its centre than the spread factor: 6 on the way in and out, 3 at the
    // core.
    for (int i = 0; i < 15; ++i) EXPECT_LE(glm::length(w->waypoints[size_t(i)] - u * (150 - 9.0f * float(i))), 6.0f) << i;
    for (int i = 0; i < 14; ++i) EXPECT_NEAR(glm::length(w->waypoints[size_t(15 + i)]), kCore[i % 7], 3.0f) << i;
    for (int i = 0; i < 14; ++i) EXPECT_NEAR(glm::length(w->waypoints[size_t(29 + i)]), 45 + 10.0f * float(i), 6.0f) << i;
}

// Runs the same worm twice. After the first flight the rig has bent the bones, so the second pass
// fails if StartMove starts from the current pose instead of the stored rest pose.
TEST_F(SpaceWormControllerTest, EachStartLaysTheBodyOutAtItsRestOverTheSpeedAndTheRigDragsItFromThere) {
    auto t = Worm();
    auto* w = SpawnAt<SpaceWormController>(t, {0, 0, 160});
    const Transform* armature = w->trContainBone;
    ASSERT_EQ(w->defPosBones.size(), 5u);
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        w->StartMove();
        EXPECT_TRUE(w->rig()->isActiveAndEnabled());
        for (int i = 0; i < 5; ++i) {
            const Transform* bone = armature->GetChild(i);
            EXPECT_NEAR(glm::length(bone->localPosition() - w->defPosBones[size_t(i)] / (kSpeed - 1.8f)), 0, 1e-5f) << i;
            // A quaternion and its negative are the same rotation, so the absolute value of the
            // dot product is compared with 1.
            EXPECT_NEAR(std::abs(glm::dot(bone->localRotation(), w->defLocalRotations[size_t(i)])), 1, 1e-6f) << i;
        }
        StepSeconds(3);
        // The rig keeps the spacing it found (1), bending the body after the head.
        for (int i = 1; i < 5; ++i) {
            const float gap = glm::length(armature->GetChild(i)->position() - armature->GetChild(i - 1)->position());
            EXPECT_NEAR(gap, 1, 1e-3f) << i;
        }
        ResetPlanet();
        ASSERT_FALSE(w->gameObject()->activeSelf());
        EXPECT_FALSE(Engine::Tweens::IsTweening(w->transform()));
        // Getting the same controller back proves that the second pass runs on the pooled worm and
        // not on a fresh one.
        ASSERT_EQ(SpawnAt<SpaceWormController>(t, {0, 160, 0}), w);
    }
}

TEST_F(SpaceWormControllerTest, DigsOnEverySecondUpdateEvenWhollyInsideThePlanet) {
    FillPlanet(30);
    RecordOnly();
    // At the centre: the first waypoints are within 6 of it, all deep inside the blocks.
    auto* w = SpawnAt<SpaceWormController>(Worm(), {0, 0, 0});
    w->StartMove();
    // Guards the premise: with no collider surface within 0.5 of the dig point, a controller that
    // looked for colliders there would find none and not dig.
    ASSERT_FALSE(Engine::Physics::CheckSphere(w->pointDigs[0]->position(), 0.5f, LayermaskMgr::maskCorePlanet()))
        << "no collider triangle near the dig point";
    std::vector<int> dugOn;
    for (int update = 1; update <= 12; ++update) {
        const size_t before = calls.size();
        Step();
        if (calls.size() > before) dugOn.push_back(update);
    }
    EXPECT_EQ(dugOn, (std::vector<int>{1, 3, 5, 7, 9, 11}));
    for (const auto& c : calls) {
        EXPECT_EQ(c.radius, 2);
        EXPECT_TRUE(c.refresh);
    }
    // Out in space nothing is dug.
    WeaponUltil::Despawn(w->gameObject());
    calls.clear();
    auto* far = SpawnAt<SpaceWormController>(Worm(), {0, 0, 400});
    far->StartMove();
    Step(12);
    EXPECT_TRUE(calls.empty());
}

// The dust is played again before each step, so a stop seen after the step belongs to that very
// update. With the shell in place the ray has something to hit and no stop is expected.
TEST_F(SpaceWormControllerTest, ItsDustStopsOnlyOnUpdates1_11_21FromItsCreationAndOnlyWhenItsRayMeetsNothing) {
    for (const bool shell : {false, true}) {
        SCOPED_TRACE(shell);
        auto t = Worm({.shellOnItsRight = shell});
        auto* w = SpawnAt<SpaceWormController>(t, {300, 0, 0});
        w->StartMove();
        std::vector<int> stoppedOn;
        for (int update = 1; update <= 45; ++update) {
            if (update == 26) {
                // Pooled and used again: the counters carry on.
                ResetPlanet();
                // The reuse falls between updates 25 and 26. Had the counters restarted, the next
                // stops would come on 26 and 36 instead of 31 and 41.
                ASSERT_EQ(SpawnAt<SpaceWormController>(t, {300, 0, 0}), w);
                w->StartMove();
            }
            w->effectDig->Play();
            Step();
            if (!w->effectDig->isEmitting()) stoppedOn.push_back(update);
        }
        EXPECT_EQ(stoppedOn, shell ? std::vector<int>{} : (std::vector<int>{1, 11, 21, 31, 41}));
        WeaponUltil::Despawn(w->gameObject());
    }
}

TEST_F(SpaceWormControllerTest, ATemplateWhoseSpeedWouldCollapseOrMirrorTheBodyIsRefused) {
    // The body's divisor is the speed minus 1.8. It is 0 for 1.8, negative for 1.5 and -3, which
    // would mirror the body, and 0.7 for 2.5, the one value that loads.
    const std::pair<const char*, bool> speeds[] = {{"1.8", false}, {"1.5", false}, {"-3", false}, {"2.5", true}};
    for (const auto& [speed, loads] : speeds) {
        const std::string text = std::string(R"({"name": "SpaceWorm", "components": [{"type": "SpaceWormController", "speedMove": )") +
                                 speed + "}]}";
        const auto r = Engine::TemplateReader::Parse(text, "Weapons/SpaceWorm.json");
        EXPECT_EQ(r.root != nullptr, loads) << speed;
        if (!loads) {
            // The error has to name both the field and the file, so that whoever edits the
            // template can find the bad value.
            EXPECT_NE(r.error.find("field 'speedMove'"), std::string::npos) << r.error;
            EXPECT_NE(r.error.find("Weapons/SpaceWorm.json"), std::string::npos) << r.error;
        }
    }
}

TEST_F(SpaceWormControllerTest, ATemplateWithoutItsArmatureDustOrRigFailsWhenCreated) {
    // Each case removes one part and leaves the others, so the logged message can be tied to that
    // part. The missing part is reported through the log during the spawn.
    const std::pair<Options, const char*> cases[] = {
        {{.armature = false}, "\"Armature\""}, {{.dust = false}, "\"effectDig\""}, {{.rig = false}, "IKRig"}};
    for (const auto& [options, message] : cases) {
        Engine::LogCapture log;
        SpawnAt<SpaceWormController>(Worm(options), {0, 0, 160});
        bool named = false;
        for (const auto& line : log.Lines()) named |= line.text.find(message) != std::string::npos;
        EXPECT_TRUE(named) << message;
    }
}

} // namespace
} // namespace WeaponTest
