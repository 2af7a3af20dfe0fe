#include "Engine/Physics3D/ContactListeners.h"
#include "Engine/Physics3D/PhysicsWorld3D.h"
#include "Tests/Engine/Physics3D/Physics3DFixture.h"

namespace Physics3DTest {
namespace {

class ContactListenersTest : public Physics3DFixture {};

// Hears the stays alone: their points and impulse.
class StayPoints : public Behaviour {
public:
    int stays = 0;
    int points = 0;
    float impulseY = 0;
    void OnCollisionStay(const Collision& c) override {
        ++stays;
        points += c.contactCount();
        impulseY += c.impulse.y;
    }
};
class StayPointsToo final : public StayPoints {};

class ExitOnly final : public Behaviour {
public:
    int exits = 0;
    void OnCollisionExit(const Collision&) override { ++exits; }
};

class TriggerEnterOnly final : public Behaviour {
public:
    void OnTriggerEnter(Collider*) override {}
};

// Nobody listens while a crate comes to rest on the ground (inside a trigger zone), or falls
// asleep there; a listener added then hears the contact go on (stays, no enter) and end.
TEST_F(ContactListenersTest, AListenerAddedDuringAContactHearsItsStaysAndItsExitButNoEnter) {
    enum class Where { OwnObject, BodyObject, OtherSide };
    struct Case {
        Where where;
        bool trigger;
        int steps;  // before the listener comes; 200 puts the crate to sleep
    };
    for (const Case& k : {Case{Where::OwnObject, false, 10}, Case{Where::BodyObject, false, 10}, Case{Where::OtherSide, false, 10},
                          Case{Where::OwnObject, true, 10}, Case{Where::OwnObject, false, 200}, Case{Where::OtherSide, false, 200},
                          Case{Where::BodyObject, true, 200}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(k.where)) + (k.trigger ? " in a trigger" : "") + " after " + std::to_string(k.steps));
        Runtime::Get().Reset();
        Physics::ResetForTesting();
        GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
        if (k.trigger) Box("Zone", {0, 1, 0}, {4, 2, 4})->GetComponent<BoxCollider>()->SetIsTrigger(true);
        // A body whose collider sits on a child, so that its own object and its body's differ.
        GameObject* crate = GameObject::Create("Crate");
        crate->transform()->SetPosition({0, 0.5f, 0});
        Rigidbody* body = Body(crate);
        GameObject* shell = Box("Shell", {0, 0.5f, 0});
        shell->transform()->SetParent(crate->transform());
        Step(k.steps);
        EXPECT_EQ(body->IsSleeping(), k.steps == 200);
        GameObject* receiver = k.where == Where::OwnObject ? shell : k.where == Where::BodyObject ? crate : ground;
        auto* log = receiver->AddComponent<ContactLog>();
        auto* stay = receiver->AddComponent<StayPoints>();
        Step(3);
        const std::string other = k.where == Where::OtherSide ? "Shell" : "Ground";
        EXPECT_EQ(Tally(*log, "", other), "0/3/0");
        EXPECT_EQ(stay->stays, 3);
        EXPECT_GE(stay->points, 3) << "the stays carry their points";
        EXPECT_GT(k.where == Where::OtherSide ? -stay->impulseY : stay->impulseY, 0.0f) << "the ground holds the crate up";
        if (k.trigger) {
            EXPECT_EQ(Tally(*log, "Trigger", "Zone"), "0/3/0");
        }
        crate->transform()->SetPosition({0, 20, 0});
        Step();
        EXPECT_EQ(Tally(*log, "", other), "0/3/1");
        if (k.trigger) {
            EXPECT_EQ(Tally(*log, "Trigger", "Zone"), "0/3/1");
        }
        // It falls back: a new contact.
        Step(120);
        EXPECT_EQ(log->Count("Enter " + other), 1);
    }
}

// Crates asleep on the ground, heard by nobody, keep their pairs; one lifted away ends its own.
TEST_F(ContactListenersTest, PairsOfSleepersNobodyHearsLastUntilTheyPart) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* a = Box("A", {-2, 0.5f, 0});
    GameObject* b = Box("B", {2, 0.5f, 0});
    Body(a);
    Body(b);
    Step(200);
    ASSERT_TRUE(a->GetComponent<Rigidbody>()->IsSleeping());
    ASSERT_TRUE(b->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_EQ(PhysicsWorld3D::Get().pairCount(), 2u);
    b->transform()->SetPosition({2, 20, 0});
    Step();
    EXPECT_EQ(PhysicsWorld3D::Get().pairCount(), 1u);
    auto* log = ground->AddComponent<ContactLog>();
    Step(2);
    EXPECT_EQ(Tally(*log, "", "A"), "0/2/0");
    EXPECT_EQ(Tally(*log, "", "B"), "0/0/0") << "the pair that ended does not come back";
}

// A behaviour that overrides one callback gets that one, whatever the others on the object are.
TEST_F(ContactListenersTest, AListenerOfOneCallbackStillHearsIt) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* a = Box("A", {-2, 0.5f, 0});
    GameObject* b = Box("B", {2, 0.5f, 0});
    Body(a);
    Body(b);
    auto* exits = a->AddComponent<ExitOnly>();
    auto* stays = b->AddComponent<StayPointsToo>();
    Step(5);
    EXPECT_EQ(stays->stays, 4) << "stays from the second step on";
    EXPECT_GE(stays->points, 4);
    a->transform()->SetPosition({-2, 20, 0});
    Step();
    EXPECT_EQ(exits->exits, 1);
}

// Each child of a compound body is its own pair with its own points; the body's object hears
// both.
TEST_F(ContactListenersTest, TheChildrenOfACompoundTouchAsPairsOfTheirOwn) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* bench = GameObject::Create("Bench");
    bench->transform()->SetPosition({0, 0.5f, 0});
    Body(bench, 2);
    GameObject* left = Box("Left", {-1, 0.5f, 0});
    GameObject* right = Box("Right", {1, 0.5f, 0});
    left->transform()->SetParent(bench->transform());
    right->transform()->SetParent(bench->transform());
    auto* benchLog = bench->AddComponent<ContactLog>();
    auto* leftLog = left->AddComponent<ContactLog>();
    auto* rightLog = right->AddComponent<ContactLog>();
    Step(5);
    EXPECT_EQ(Tally(*benchLog, "", "Ground"), "2/8/0");
    EXPECT_EQ(Tally(*leftLog, "", "Ground"), "1/4/0");
    EXPECT_EQ(Tally(*rightLog, "", "Ground"), "1/4/0");
    ASSERT_FALSE(leftLog->points.empty());
    ASSERT_FALSE(rightLog->points.empty());
    for (const ContactPoint& p : leftLog->points) {
        EXPECT_EQ(p.thisCollider, left->GetComponent<BoxCollider>());
        EXPECT_LT(p.point.x, -0.4f);
    }
    for (const ContactPoint& p : rightLog->points) {
        EXPECT_EQ(p.thisCollider, right->GetComponent<BoxCollider>());
        EXPECT_GT(p.point.x, 0.4f);
    }
}

#if defined(__GNUC__) && !defined(__clang__)
TEST_F(ContactListenersTest, AnObjectListensToTheCallbacksItsBehavioursOverride) {
    GameObject* plain = Box("Plain", {0, 0, 0});
    Body(plain);
    EXPECT_EQ(ContactListeners::Of(plain), 0) << "colliders, bodies and transforms hear nothing";
    plain->AddComponent<ContactLog>();
    EXPECT_EQ(ContactListeners::Of(plain), ContactListeners::kAll);
    GameObject* some = GameObject::Create("Some");
    some->AddComponent<ExitOnly>();
    EXPECT_EQ(ContactListeners::Of(some), ContactListeners::kCollisionExit);
    some->AddComponent<StayPointsToo>();  // inherits its override
    EXPECT_EQ(ContactListeners::Of(some), ContactListeners::kCollisionExit | ContactListeners::kCollisionStay);
    some->AddComponent<TriggerEnterOnly>()->SetEnabled(false);
    EXPECT_EQ(ContactListeners::Of(some),
              ContactListeners::kCollisionExit | ContactListeners::kCollisionStay | ContactListeners::kTriggerEnter)
        << "a disabled behaviour may be enabled before the dispatch";
}
#endif

} // namespace
} // namespace Physics3DTest
