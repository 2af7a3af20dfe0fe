#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Animation/FollowChainConstraint.h"
#include "Engine/Animation/IKRig.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/Engine/Effects/EffectsFixture.h"

namespace {

using Engine::FollowChainConstraint;
using Engine::GameObject;
using Engine::IKRig;
using Engine::Transform;

// A worm: a root that moves, an armature under it with a head and three body bones one unit
// apart behind it along +x, and a rig with the follow constraint.
class FollowChainTest : public EngineTest::EffectsFixture {
protected:
    void SetUp() override {
        EngineTest::EffectsFixture::SetUp();
        worm = GameObject::Create("Worm")->transform();
        GameObject* rigGo = GameObject::Create("HeadRig", worm);
        Transform* armature = GameObject::Create("Armature", worm)->transform();
        for (int i = 0; i < 4; ++i) {
            bones[i] = GameObject::Create("Bone", armature)->transform();
            bones[i]->SetLocalPosition({float(i), 0, 0});
        }
        follow = rigGo->AddComponent<FollowChainConstraint>();
        follow->leader = bones[0];
        follow->first = bones[1];
        follow->last = bones[3];
        rig = rigGo->AddComponent<IKRig>();
    }
    static void Frame() { Engine::Runtime::Get().Step(0.02); }
    float Gap(int i) const { return glm::length(bones[i]->position() - bones[i - 1]->position()); }

    Transform* worm = nullptr;
    Transform* bones[4] = {};
    FollowChainConstraint* follow = nullptr;
    IKRig* rig = nullptr;
};

TEST_F(FollowChainTest, TheBodyStaysBehindWhileItsHeadMovesAndKeepsItsSpacing) {
    ASSERT_EQ(follow->bones().size(), 3u);
    Frame();
    EXPECT_EQ(bones[3]->position(), glm::vec3(3, 0, 0)) << "at rest nothing moves";
    // The head turns off to the side: the body swings after it instead of moving rigidly.
    for (int step = 1; step <= 20; ++step) {
        worm->SetPosition({0, 0.25f * float(step), 0});
        Frame();
        for (int i = 1; i < 4; ++i) EXPECT_NEAR(Gap(i), 1.0f, 1e-4f) << step << " " << i;
    }
    EXPECT_EQ(bones[0]->position(), glm::vec3(0, 5, 0));
    EXPECT_LT(bones[3]->position().y, 2.5f) << "the tail lags behind the head";
    EXPECT_LT(bones[3]->position().x, 2.0f) << "and is pulled in toward its path";
    // Each bone points at the one before it: its start direction (-x) turned onto the pull.
    for (int i = 1; i < 4; ++i) {
        const glm::vec3 ahead = glm::normalize(bones[i - 1]->position() - bones[i]->position());
        const glm::vec3 facing = bones[i]->rotation() * glm::vec3(-1, 0, 0);
        EXPECT_GT(glm::dot(ahead, facing), 0.9999f) << i;
    }
}

TEST_F(FollowChainTest, SwitchingTheRigOffAndOnStartsAgainFromTheLaidOutPose) {
    Frame();
    worm->SetPosition({0, 4, 0});
    Frame();
    ASSERT_GT(glm::length(bones[3]->position() - glm::vec3(3, 4, 0)), 0.5f);
    // A script lays the body out at half its spacing with the rig off, then switches it on.
    rig->SetEnabled(false);
    for (int i = 0; i < 4; ++i) {
        bones[i]->SetLocalPosition({0.5f * float(i), 0, 0});
        bones[i]->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    rig->SetEnabled(true);
    Frame();
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(glm::length(bones[i]->position() - glm::vec3(0.5f * float(i), 4, 0)), 0, 1e-5f) << i;
    }
    worm->SetPosition({0, 0, 6});
    Frame();
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(Gap(i), 0.5f, 1e-4f) << "the new spacing " << i;
}

TEST_F(FollowChainTest, ABoneOnItsLeaderOrAMissingChainLeavesNothingBroken) {
    // Bone 1 on the head: it keeps its start direction and stays finite.
    bones[1]->SetLocalPosition({0, 0, 0});
    Frame();
    worm->SetPosition({0, 0, 0});
    Frame();
    for (int i = 1; i < 4; ++i) {
        const glm::vec3 p = bones[i]->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
    }
    // One without a leader, on an object that starts like any other, does nothing.
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<FollowChainConstraint>();
    bare->AddComponent<IKRig>();
    Frame();
    // Bones under different parents make no chain: nothing is touched.
    follow->last = worm;
    EXPECT_TRUE(follow->bones().empty());
    const glm::vec3 before = bones[2]->position();
    worm->SetPosition({3, 0, 0});
    Frame();
    EXPECT_NEAR(glm::length(bones[2]->position() - (before + glm::vec3(3, 0, 0))), 0, 1e-5f) << "carried by its parent only";
}

} // namespace
