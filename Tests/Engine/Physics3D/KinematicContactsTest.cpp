#include <glm/geometric.hpp>

#include "Tests/Engine/Physics3D/Physics3DFixture.h"

namespace Physics3DTest {
namespace {

class KinematicContactsTest : public Physics3DFixture {};

// A box moved by code, 0.25 per step, into a static cube (box or triangle surface).
TEST_F(KinematicContactsTest, AKinematicBodyAskingForStaticContactsHearsThemWithPoints) {
    for (const bool mesh : {false, true}) {
        for (const bool asks : {false, true}) {
            Runtime::Get().Reset();
            Physics::ResetForTesting();
            if (mesh) MeshCube("Chunk", {0, 0, 0}); else Box("Chunk", {0, 0, 0});
            GameObject* rocket = Box("Rocket", {-2.1f, 0, 0});
            Body(rocket, 1, true)->SetKinematicStaticContacts(asks);
            auto* log = rocket->AddComponent<ContactLog>();
            for (int i = 1; i <= 6; ++i) {
                rocket->transform()->SetPosition({-2.1f + 0.25f * static_cast<float>(i), 0, 0});
                Step();
            }
            const std::string where = mesh ? "mesh" : "box";
            if (!asks) {
                EXPECT_TRUE(log->lines.empty()) << where;
                continue;
            }
            ASSERT_EQ(log->Count("Enter Chunk"), 1) << where;
            ASSERT_FALSE(log->points.empty()) << where;
            EXPECT_NEAR(log->points.front().point.x, -0.5f, 0.3f) << where << ": on the chunk's near face";
            bool facing = false;
            for (const ContactPoint& p : log->points) facing |= p.normal.x < -0.5f;
            EXPECT_TRUE(facing) << where << ": normals point from the chunk toward the rocket";
            EXPECT_EQ(rocket->transform()->position().x, -2.1f + 1.5f) << "nothing pushes it back";
        }
    }
}

TEST_F(KinematicContactsTest, KinematicBodiesStillDoNotMeetEachOther) {
    GameObject* a = Box("A", {0, 0, 0});
    GameObject* b = Box("B", {0.5f, 0, 0});
    Body(a, 1, true)->SetKinematicStaticContacts(true);
    Body(b, 1, true)->SetKinematicStaticContacts(true);
    auto* log = a->AddComponent<ContactLog>();
    Step(3);
    EXPECT_TRUE(log->lines.empty());
}

// Returns itself to a pool (deactivates) on its first contact.
class SelfReturner final : public Behaviour {
public:
    int heard = 0;
    void OnCollisionEnter(const Collision&) override {
        ++heard;
        gameObject()->SetActive(false);
    }
};

// Two falling bodies meet a floor made of two touching boxes and each other in one step.
TEST_F(KinematicContactsTest, ASideThatLeftHearsNoMoreButTheOtherSideStillHears) {
    GameObject* left = Box("FloorL", {-0.5f, -0.5f, 0});
    GameObject* right = Box("FloorR", {0.5f, -0.5f, 0});
    auto* leftLog = left->AddComponent<ContactLog>();
    auto* rightLog = right->AddComponent<ContactLog>();
    // Straddles the seam of the two floor boxes: two contacts in its first touching step.
    GameObject* rock = Box("Rock", {0, 0.49f, 0});
    Body(rock)->SetUseGravity(true);
    auto* rockReturn = rock->AddComponent<SelfReturner>();
    Step(5);
    EXPECT_EQ(rockReturn->heard, 1) << "one reaction: the second record of the step no longer reaches it";
    EXPECT_EQ(leftLog->Count("Enter Rock"), 1) << "both floor boxes heard of it";
    EXPECT_EQ(rightLog->Count("Enter Rock"), 1);
    EXPECT_EQ(leftLog->Count("Exit Rock") + rightLog->Count("Exit Rock"), 2) << "and of its leaving";

    // Two bodies colliding: the first to hear returns itself, the second still hears.
    GameObject* m1 = Box("M1", {10, 0, 0});
    GameObject* m2 = Box("M2", {11.2f, 0, 0});
    Body(m1)->SetUseGravity(false);
    Body(m2)->SetUseGravity(false);
    m1->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    m2->GetComponent<Rigidbody>()->SetVelocity({-5, 0, 0});
    auto* r1 = m1->AddComponent<SelfReturner>();
    auto* r2 = m2->AddComponent<SelfReturner>();
    Step(10);
    EXPECT_EQ(r1->heard, 1);
    EXPECT_EQ(r2->heard, 1);
}

} // namespace
} // namespace Physics3DTest
