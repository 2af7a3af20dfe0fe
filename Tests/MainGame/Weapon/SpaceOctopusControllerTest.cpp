/*
 * Checks an octopus that flies to a point over the planet, strikes with its legs in cycles, digs
 * where they meet the ground and retreats to the pool. Its template is built in code with a rig of
 * paired controls, and single parts can be left out to provoke the setup errors. Leg choices come
 * from queued random draws where a test needs certain legs, and strikes are recognised by watching
 * the controls' local positions frame by frame. Digging is observed by replacing the planet's dig
 * callback.
 */
#include <gtest/gtest.h>

#include "Engine/Animation/ChainIKConstraint.h"
#include "Engine/Animation/IKRig.h"
#include "Engine/Core/RandomScript.h"
#include "MainGame/Scripts/Weapon/SpaceOctopusController.h"
#include "Tests/MainGame/Weapon/CreatureFixture.h"

namespace WeaponTest {
namespace {

using Engine::GameObject;
using Engine::Transform;

// Added to an end control's rest position, in the rig's local space, to give the place where its
// strike ends.
constexpr glm::vec3 kStrikeEnd{0, -10, 10};

// The defaults build a complete octopus, with two controls for each of eight legs. Each error case
// changes one field, so only one requirement is broken at a time.
struct Options {
    int controls = 16;
    bool endChains = true;
    bool tipHasGrandparent = true;
    bool rig = true;
};

// An octopus whose legs hang along -y: leg k has a root on its side of the body (legs 0 to 3
// at -x), a knee and a tip, 4 units apart; its end control sits near the tip, its mid control
// beside the knee. One rig under "Rig" solves the chains.
class SpaceOctopusControllerTest : public CreatureFixture {
protected:
    void SetUp() override {
        CreatureFixture::SetUp();
        // Queued draws outlive a test object, so they are cleared before and after each test;
        // otherwise a leftover leg number would steer the next one.
        Engine::RandomScript::Clear();
    }
    void TearDown() override {
        Engine::RandomScript::Clear();
        CreatureFixture::TearDown();
    }
    std::shared_ptr<GameObject> Octopus(Options o = {}) {
        auto t = GameObject::CreateTemplate("Octopus");
        t->SetLayer(Layer(LayermaskMgr::Layer_Weapon));
        Transform* legs = Child(t, "Legs")->transform();
        std::vector<Transform*> tips;
        std::vector<Transform*> roots;
        for (int k = 0; k < 8; ++k) {
            // Legs 0 to 3 lie at -x and 4 to 7 at +x, with z going 3, 1, -1, -3 on each side. Leg
            // 5, for example, gets s = 1 and z = 1.
            const float s = k < 4 ? -1.0f : 1.0f, z = 3.0f - 2.0f * float(k % 4);
            Transform* root = GameObject::Create("Leg", legs)->transform();
            root->SetLocalPosition({s, -1, z});
            Transform* knee = GameObject::Create("Knee", root)->transform();
            knee->SetLocalPosition({s, -4, 0});
            // Without a grandparent the tip hangs straight from the octopus's root. Its offset
            // (2s, -9, z) is the sum of the root, knee and tip offsets, so only the hierarchy
            // changes and not the place.
            Transform* tip = GameObject::Create("Tip", o.tipHasGrandparent ? knee : t->transform())->transform();
            tip->SetLocalPosition(o.tipHasGrandparent ? glm::vec3(0, -4, 0) : glm::vec3(2 * s, -9, z));
            roots.push_back(root);
            tips.push_back(tip);
        }
        if (o.rig) {
            GameObject* rig = Child(t, "Rig");
            for (int i = 0; i < o.controls; ++i) {
                // Controls alternate, so leg k owns rig children 2k (mid) and 2k + 1 (end): child
                // 7 is the end control of leg 3. The creation order matters because the rest pose
                // test relies on these indices.
                const int k = i / 2;
                const float s = k < 4 ? -1.0f : 1.0f, z = 3.0f - 2.0f * float(k % 4);
                GameObject* control = GameObject::Create(i % 2 ? "End" : "Mid", rig->transform());
                control->transform()->SetLocalPosition(i % 2 ? glm::vec3(2 * s, -8, z) : glm::vec3(3 * s, -5, z));
                // Only end controls carry a chain. The bound on k keeps a larger control count
                // from reading past the eight roots and tips.
                if (i % 2 == 1 && o.endChains && k < 8) {
                    auto* chain = control->AddComponent<Engine::ChainIKConstraint>();
                    chain->root = roots[size_t(k)];
                    chain->tip = tips[size_t(k)];
                    chain->target = control->transform();
                }
            }
            rig->AddComponent<Engine::IKRig>();
        }
        t->AddComponent<SpaceOctopusController>();
        keep.push_back(t);
        return t;
    }
    // The strike ends of each leg seen so far, counted as the end control arrives there.
    struct StrikeWatch {
        std::vector<int> arrivals = std::vector<int>(8, 0);
        std::vector<bool> there = std::vector<bool>(8, false);
        std::vector<bool> lifted = std::vector<bool>(8, false);
        // Has to be called after every step, since an arrival is counted only on the change from
        // away to there; a leg that stays at the end for several frames counts once. A lift counts
        // when the mid and end controls are both at the offset in the same frame. Local positions
        // keep the body's own flight out of the measurement.
        void Look(const SpaceOctopusController* o) {
            for (size_t k = 0; k < 8; ++k) {
                const glm::vec3 p = o->trEndBones[k]->localPosition();
                const bool at = glm::length(p - (o->defEndBonePos[k] + kStrikeEnd)) < 0.15f;
                if (at && !there[k]) ++arrivals[k];
                there[k] = at;
                const glm::vec3 lift = SpaceOctopusController::LiftOffset(int(k));
                if (glm::length(p - (o->defEndBonePos[k] + lift)) < 0.05f &&
                    glm::length(o->trMidBones[k]->localPosition() - (o->defMidBonePos[k] + lift)) < 0.05f) {
                    lifted[k] = true;
                }
            }
        }
        int total() const {
            int n = 0;
            for (int a : arrivals) n += a;
            return n;
        }
    };
    std::vector<std::shared_ptr<GameObject>> keep;
};

TEST_F(SpaceOctopusControllerTest, RestPosesComeFromTheRigAndEachLegsTipFromItsChain) {
    auto t = Octopus();
    auto* o = SpawnAt<SpaceOctopusController>(t, {0, 0, 150});
    const Transform* rig = o->transform()->Find("Rig");
    ASSERT_EQ(o->trRig, rig);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(o->trMidBones[size_t(k)], rig->GetChild(2 * k)) << k;
        EXPECT_EQ(o->trEndBones[size_t(k)], rig->GetChild(2 * k + 1)) << k;
        EXPECT_EQ(o->defMidBonePos[size_t(k)], rig->GetChild(2 * k)->localPosition());
        EXPECT_EQ(o->defEndBonePos[size_t(k)], rig->GetChild(2 * k + 1)->localPosition());
        // The chain is read from the spawned copy, so the expected tip is the instance's own
        // transform and not the template's.
        const auto* chain = rig->GetChild(2 * k + 1)->gameObject()->GetComponent<Engine::ChainIKConstraint>();
        EXPECT_EQ(o->trBoneCheckRaycast[size_t(k)], chain->tip) << k;
    }
}

TEST_F(SpaceOctopusControllerTest, ATemplateWithoutItsRigOrChainsFailsWhenCreated) {
    struct Case {
        const char* name;
        Options options;
        const char* message;
    };
    const Case cases[] = {
        {"no rig", {.rig = false}, "\"Rig\""},
        {"fifteen controls", {.controls = 15}, "sixteen controls"},
        {"end controls without chains", {.endChains = false}, "chain constraint"},
        {"a tip without a grandparent", {.tipHasGrandparent = false}, "grandparent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capture starts before the spawn, because the error is logged while the octopus is being
        // created.
        Engine::LogCapture log;
        SpawnAt<SpaceOctopusController>(Octopus(c.options), {0, 0, 150});
        bool named = false;
        for (const auto& line : log.Lines()) named |= line.text.find(c.message) != std::string::npos;
        EXPECT_TRUE(named);
    }
}

TEST_F(SpaceOctopusControllerTest, HoversOverTheTargetStrikesTwicePerCycleAndRetreatsTo140) {
    // The first draw is the number of cycles, 3. The next six are the legs, two for each cycle: 0
    // and 3, 4 and 7, 1 and 6.
    Engine::RandomScript::Queue(3, 7, {3});
    Engine::RandomScript::Queue(0, 8, {0, 3, 4, 7, 1, 6});
    auto* o = SpawnAt<SpaceOctopusController>(Octopus(), {0, 0, 150});
    const double t0 = Now();
    o->StartMove({0, 0, 53});
    Transform* t = o->transform();
    EXPECT_NEAR(glm::dot(t->forward(), glm::vec3(0, 0, -1)), 1, 1e-5f) << "facing the target";
    StrikeWatch watch;
    // The small margin absorbs rounding in the summed time, which could otherwise add one more
    // step.
    while (Now() - t0 < SpaceOctopusController::kApproach - 1e-6) {
        Step();
        watch.Look(o);
    }
    // The belly check that follows allows for the tilt: 100 degrees is 10 past a right angle, and
    // cos 10 is about 0.985, just over the 0.98 required.
    EXPECT_NEAR(glm::length(t->position() - glm::vec3(0, 0, 53)), 0, 1e-3f);
    // Tilted by -100 degrees about its own x axis: the belly (-y) turned toward the planet.
    EXPECT_GT(glm::dot(-t->up(), glm::vec3(0, 0, -1)), 0.98f);
    EXPECT_EQ(watch.total(), 0);
    // 1 s, then three cycles of two strikes of 2.5 s each, 0.1-0.5 s apart, 3-4 s between cycles.
    while (o->gameObject()->activeSelf() && Now() - t0 < 40) {
        Step();
        watch.Look(o);
        // The distance is checked only up to the sixth arrival, the last one queued, because the
        // octopus later leaves for its retreat.
        if (watch.total() < 6) {
            EXPECT_NEAR(glm::length(t->position()), 53, 1e-3f) << "it hovers while it strikes";
        }
    }
    // Indexed by leg: 2 and 5 were not drawn and stay at 0.
    EXPECT_EQ(watch.arrivals, (std::vector<int>{1, 1, 0, 1, 1, 0, 1, 1}));
    for (int k : {0, 3, 4, 7, 1, 6}) EXPECT_TRUE(watch.lifted[size_t(k)]) << "lifted by its side's offset " << k;
    EXPECT_EQ(Engine::RandomScript::Pending(), 0);
    EXPECT_FALSE(o->gameObject()->activeSelf()) << "pooled when the retreat ends";
    EXPECT_NEAR(glm::length(t->position()), SpaceOctopusController::kRetreatDistance, 1e-3f);
    // Approach 7.5, pause 1, at least 3 x (0.1 + 3) and at most 3 x (0.5 + 4), retreat 8.
    EXPECT_GT(Now() - t0, 7.5 + 1 + 9.3 + 8);
    // The bounds come to 25.8 s and 30.2 s. The loop's own limit of 40 s lies well beyond them, so
    // an octopus that never leaves fails the checks and does not hang the test.
    EXPECT_LT(Now() - t0, 7.5 + 1 + 13.5 + 8 + 0.2);
}

TEST_F(SpaceOctopusControllerTest, ALegDrawnTwiceInACycleRestartsItsLiftFromWhereItIs) {
    auto* o = SpawnAt<SpaceOctopusController>(Octopus(), {0, 0, 150});
    // Each call to RandomAttack takes one of the two draws, so both pick leg 5.
    Engine::RandomScript::Queue(0, 8, {5, 5});
    o->RandomAttack();
    StepSeconds(0.5);
    const glm::vec3 partway = o->trEndBones[5]->localPosition();
    o->RandomAttack();
    Step();
    // No jump back to the rest pose: the second lift starts from the first one's place.
    EXPECT_LT(glm::length(o->trEndBones[5]->localPosition() - partway), 0.2f);
    // About 2 s after the second draw the leg is only now near the top of its lift, at its side's
    // offset (8, 10, 0). Had the first strike kept its timing, it would be almost at its end, 2.5
    // s after the first draw.
    StepSeconds(1.95);
    EXPECT_NEAR(glm::length(o->trEndBones[5]->localPosition() - (o->defEndBonePos[5] + glm::vec3(8, 10, 0))), 0, 0.3f);
}

TEST_F(SpaceOctopusControllerTest, AStrikeDigsOnlyAtTheLegPointsWhoseBallMeetsThePlanet) {
    FillPlanet(20);
    // Hovering over the top of the planet, belly down: a leg's tip reaches into it when it strikes.
    auto* o = SpawnAt<SpaceOctopusController>(Octopus(), {0, 26, 0});
    int meeting = 0;
    // Takes the place of the planet's dig. The checks run inside the call, while indexAttack still
    // names the striking leg, and before RemoveBall, so Solid sees the blocks as they were when
    // the octopus decided to dig.
    PlanetTarget::Bind(planet, [&](const glm::vec3& p, float r, bool refresh) {
        calls.push_back({p, r, refresh});
        const int k = o->indexAttack;
        Transform* tip = o->trBoneCheckRaycast[size_t(k)];
        bool legPoint = false;
        for (const Transform* b : {tip, tip->parent(), tip->parent()->parent()}) legPoint |= b->position() == p;
        EXPECT_TRUE(legPoint) << "at the tip, its parent or its grandparent";
        // A ball of radius 1 reaches only into the 27 cells around its centre's.
        bool near = false;
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y)
                for (int z = -1; z <= 1; ++z) near |= Solid(p + glm::vec3(x, y, z));
        meeting += near ? 1 : 0;
        RemoveBall(p, r);
        if (refresh) planet->Refresh();
    });
    Engine::RandomScript::Queue(0, 8, {2});
    o->RandomAttack();
    // Slightly longer than one strike of 2.5 s, so all of its digs are in the list.
    StepSeconds(2.6);
    ASSERT_FALSE(calls.empty());
    // Equal counts mean that no call was made for a leg point with only empty cells around it.
    EXPECT_EQ(meeting, int(calls.size()));
    for (const auto& c : calls) {
        EXPECT_EQ(c.radius, SpaceOctopusController::kDigRadius);
        EXPECT_TRUE(c.refresh);
    }
    // High above the planet a strike digs nothing.
    calls.clear();
    // The same kind of strike from height 60, so the lack of calls comes from the distance to the
    // blocks and not from a missing attack.
    o->transform()->SetPosition({0, 60, 0});
    Step(3);
    Engine::RandomScript::Queue(0, 8, {6});
    o->RandomAttack();
    StepSeconds(2.6);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SpaceOctopusControllerTest, AnOctopusPooledDuringItsApproachNeverAttacksAndComesBackFresh) {
    auto t = Octopus();
    auto* o = SpawnAt<SpaceOctopusController>(t, {0, 0, 150});
    // Taken while one octopus is in use. The same number after the second spawn shows that reuse
    // does not pile up reset handlers.
    const int handlers = ResetHandlers();
    o->StartMove({0, 0, 53});
    // Well inside the 7.5 s approach, so the reset arrives before any strike could begin.
    StepSeconds(3);
    ResetPlanet();
    ASSERT_FALSE(o->gameObject()->activeSelf());
    EXPECT_FALSE(Engine::Tweens::IsTweening(o->transform())) << "its approach ends with it";
    const glm::vec3 left = o->transform()->position();
    StrikeWatch watch;
    // At 90 steps a second this is 20 s, far more than the approach, pause and first strike would
    // need (7.5 + 1 + 2.5 = 11 s). An attack still pending from the cut-off approach would show up
    // here.
    for (int i = 0; i < 20 * 90; ++i) {
        Step();
        watch.Look(o);
    }
    EXPECT_EQ(watch.total(), 0);
    EXPECT_EQ(o->transform()->position(), left);
    for (size_t k = 0; k < 8; ++k) EXPECT_FALSE(Engine::Tweens::IsTweening(o->trEndBones[k])) << k;

    // The next use starts over: it reaches its new target and strikes.
    auto* again = SpawnAt<SpaceOctopusController>(t, {150, 0, 0});
    // The pool hands back the same object, so state left from the first use would carry over into
    // the checks below.
    ASSERT_EQ(again, o);
    EXPECT_EQ(ResetHandlers(), handlers);
    again->StartMove({53, 0, 0});
    StepSeconds(7.6);
    EXPECT_NEAR(glm::length(again->transform()->position() - glm::vec3(53, 0, 0)), 0, 1e-3f);
    StrikeWatch next;
    // Covers the 1 s pause and at least the first 2.5 s strike. The legs are not queued here, so
    // only the total is checked.
    for (int i = 0; i < 6 * 90; ++i) {
        Step();
        next.Look(again);
    }
    EXPECT_GT(next.total(), 0);
}

} // namespace
} // namespace WeaponTest
