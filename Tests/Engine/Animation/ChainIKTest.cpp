/*
 * Checks the chain IK solver by posing a few bones, running a frame or two and measuring where the
 * joints end. Build lays out a two-bone chain with its target, constraint and rig, and Frame steps
 * the runtime by 0.02 s, in which the rig solves. The tests look at tip position, bone lengths and
 * bend side, then at switching the rig, the solve's place in the frame, odd inputs and a chain
 * with a free root.
 */
#include <cmath>
#include <limits>
#include <glm/geometric.hpp>

#include "Engine/Animation/ChainIKConstraint.h"
#include "Engine/Animation/IKRig.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/Engine/Effects/EffectsFixture.h"

namespace {

using Engine::ChainIKConstraint;
using Engine::GameObject;
using Engine::IKRig;
using Engine::Transform;

// Moves a target in the late phase, as a follow script would.
class LateMover : public Engine::Behaviour {
public:
    Transform* target = nullptr;
    glm::vec3 to{0};
    void LateUpdate() override { target->SetPosition(to); }
};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Two bones from the origin: root → mid → tip, each a child of the one before, posed at the
// given world points; a rig on the root and a target object.
class ChainIKTest : public EngineTest::EffectsFixture {
protected:
    void Build(glm::vec3 mid, glm::vec3 tipAt, glm::vec3 goal) {
        rootGo = GameObject::Create("Leg");
        midT = GameObject::Create("Knee", rootGo->transform())->transform();
        tipT = GameObject::Create("Foot", midT)->transform();
        // The knee goes first: the foot is its child and moves with it, so placing the foot last
        // is what leaves it at `tipAt`.
        midT->SetPosition(mid);
        tipT->SetPosition(tipAt);
        targetT = GameObject::Create("Target")->transform();
        targetT->SetPosition(goal);
        ik = rootGo->AddComponent<ChainIKConstraint>();
        ik->root = rootGo->transform();
        ik->tip = tipT;
        ik->target = targetT;
        rig = rootGo->AddComponent<IKRig>();
    }
    void Frame() { Engine::Runtime::Get().Step(0.02); }

    GameObject* rootGo = nullptr;
    Transform *midT = nullptr, *tipT = nullptr, *targetT = nullptr;
    ChainIKConstraint* ik = nullptr;
    IKRig* rig = nullptr;
};

TEST_F(ChainIKTest, TwoBonesOfLengthOne) {
    struct Case {
        const char* name;
        glm::vec3 mid, tip, goal;
        glm::vec3 expectedTip;
        int side;  // sign the knee's y keeps (0: any)
    };
    // The bones have length 1, so the reach is 2: a goal at distance 3 leaves the tip at 2 on the
    // line to it. The bent starts form a 0.6-0.8-1 triangle on either side of the x axis.
    const Case cases[] = {
        {"reachable, straight start", {1, 0, 0}, {2, 0, 0}, {1.5f, 0, 0}, {1.5f, 0, 0}, 0},
        {"out of reach", {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 0, 0}, 0},
        {"out of reach, bent start", {0.6f, 0.8f, 0}, {1.2f, 0, 0}, {0, 3, 0}, {0, 2, 0}, 0},
        {"bent up keeps up", {0.6f, 0.8f, 0}, {1.2f, 0, 0}, {1.5f, 0, 0}, {1.5f, 0, 0}, 1},
        {"bent down keeps down", {0.6f, -0.8f, 0}, {1.2f, 0, 0}, {1.5f, 0, 0}, {1.5f, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Build creates new objects and overwrites the pointers to the old ones, so each case
        // begins with a fresh runtime.
        Engine::Runtime::Get().Reset();
        Build(c.mid, c.tip, c.goal);
        Frame();
        EXPECT_LE(glm::length(tipT->position() - c.expectedTip), 0.001f);
        EXPECT_NEAR(glm::length(midT->position() - rootGo->transform()->position()), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(tipT->position() - midT->position()), 1.0f, 1e-4f);
        EXPECT_EQ(rootGo->transform()->position(), glm::vec3(0)) << "the root is pinned";
        if (c.side != 0) {
            // With the tip 1.5 away the knee stands sqrt(1 - 0.75 * 0.75) = 0.66 off the axis;
            // multiplying by the side makes that positive for both bends.
            EXPECT_GT(midT->position().y * static_cast<float>(c.side), 0.1f);
        }
    }
}

TEST_F(ChainIKTest, ASwitchedOffRigLeavesThePoseAndStartsFromItWhenOn) {
    Build({0.6f, 0.8f, 0}, {1.2f, 0, 0}, {1.5f, 0, 0});
    rig->SetEnabled(false);
    // This carries the foot along, so the next line puts it back. A solve from the pose Build made
    // would bring the knee above the axis again.
    midT->SetPosition({0.6f, -0.8f, 0});  // laid out by a script while the rig is off
    tipT->SetPosition({1.2f, 0, 0});
    Frame();
    EXPECT_EQ(tipT->position(), glm::vec3(1.2f, 0, 0));
    EXPECT_NEAR(midT->position().y, -0.8f, 1e-6f);
    rig->SetEnabled(true);
    Frame();
    EXPECT_LE(glm::length(tipT->position() - glm::vec3(1.5f, 0, 0)), 0.001f);
    EXPECT_LT(midT->position().y, 0) << "solved from the pose laid out while off";
}

TEST_F(ChainIKTest, TheRigSolvesAfterTheLatePhaseAndBeforeDrawing) {
    // This first target would leave the tip at (2, 0, 0); finding it at (0, 1.5, 0) in the draw
    // shows that the solve read the position set in LateUpdate.
    Build({1, 0, 0}, {2, 0, 0}, {3, 0, 0});
    auto* mover = GameObject::Create("Follow")->AddComponent<LateMover>();
    mover->target = targetT;
    mover->to = {0, 1.5f, 0};
    glm::vec3 drawnTip{0};
    const auto hook = Engine::Runtime::Get().onDraw.Add([&] { drawnTip = tipT->position(); });
    Frame();
    // The hook holds references to locals of this test, so it must go before they do.
    Engine::Runtime::Get().onDraw.Remove(hook);
    EXPECT_LE(glm::length(drawnTip - glm::vec3(0, 1.5f, 0)), 0.001f) << "this frame's late move, solved before the draw";
}

TEST_F(ChainIKTest, DegenerateInputsGiveAStraightFiniteChain) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        glm::vec3 mid, tip, goal;
        float weight;
        glm::vec3 expectedTip;
    };
    // The zero-length bone leaves a reach of 1, hence the tip at (0, 1, 0). Weight 7 acts like 1,
    // while -1 and NaN act like 0, so there the tip stays where it started.
    const Case cases[] = {
        {"target on the root", {0.6f, 0.8f, 0}, {1.2f, 0, 0}, {0, 0, 0}, 1, {1.2f, 0, 0}},  // straight along the old line
        {"zero-length bone", {0, 0, 0}, {1, 0, 0}, {0, 3, 0}, 1, {0, 1, 0}},
        {"weight above one", {1, 0, 0}, {2, 0, 0}, {0, 5, 0}, 7, {0, 2, 0}},
        {"weight below zero", {1, 0, 0}, {2, 0, 0}, {0, 5, 0}, -1, {2, 0, 0}},
        {"weight not a number", {1, 0, 0}, {2, 0, 0}, {0, 5, 0}, nan, {2, 0, 0}},
        {"half weight", {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0.5f, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime::Get().Reset();
        Build(c.mid, c.tip, c.goal);
        ik->weight = c.weight;
        Frame();
        EXPECT_TRUE(Finite(midT->position()) && Finite(tipT->position()));
        EXPECT_TRUE(Finite(glm::eulerAngles(midT->rotation())));
        // The target gives no direction here, so the check is on shape and `expectedTip` is not
        // compared. The cross product with a unit vector is the knee's distance from the root-tip
        // line, and a straight chain is 1 + 1 = 2 long.
        if (std::string(c.name) == "target on the root") {
            // Straight: the knee on the line from the root to the tip, bone lengths kept.
            const glm::vec3 dir = glm::normalize(tipT->position());
            EXPECT_NEAR(glm::length(glm::cross(midT->position(), dir)), 0, 1e-4f);
            EXPECT_NEAR(glm::length(tipT->position()), 2.0f, 1e-4f);
        } else {
            EXPECT_LE(glm::length(tipT->position() - c.expectedTip), 0.001f);
        }
    }
}

TEST_F(ChainIKTest, AnUnpinnedChainTrailsItsTarget) {
    // A body of side-by-side bones under one parent, the head last; the tip reads as the head.
    GameObject* armature = GameObject::Create("Armature");
    Transform* bones[4];
    for (int i = 0; i < 4; ++i) {
        bones[i] = GameObject::Create("Bone", armature->transform())->transform();
        bones[i]->SetPosition({static_cast<float>(i), 0, 0});
    }
    Transform* target = GameObject::Create("Head target")->transform();
    target->SetPosition({3, 5, 0});
    auto* c = armature->AddComponent<ChainIKConstraint>();
    c->root = bones[0];
    c->tip = bones[3];
    c->target = target;
    // With the root free the tip can land on the target, which lies about 5.8 from bone 0, beyond
    // the chain's length of 3.
    c->pinRoot = false;
    armature->AddComponent<IKRig>();
    EXPECT_EQ(c->chain().size(), 4u);
    Frame();
    EXPECT_EQ(c->tip->position(), glm::vec3(3, 5, 0));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(glm::length(bones[i + 1]->position() - bones[i]->position()), 1.0f, 1e-4f);
    EXPECT_NE(bones[0]->position(), glm::vec3(0)) << "the tail follows";
}

} // namespace
