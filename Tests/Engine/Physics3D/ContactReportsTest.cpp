/*
 * Drives the physics world step by step and checks which contact callbacks reach which objects,
 * how often and with what data. The tests place colliders and bodies, attach ContactLog to the
 * sides of interest, call Step and then compare the recorded lines. Callbacks arrive during Step,
 * so a change to the scene shows up in a log only after the next one. Many start positions overlap
 * by a hundredth or two so that a pair touches in the very first step; changing such a number
 * shifts the counts that follow.
 */
#include <stdexcept>

#include <glm/geometric.hpp>

#include "Engine/Core/Debug.h"

#include "Engine/Physics3D/CapsuleCollider.h"
#include "Tests/Engine/Physics3D/Physics3DFixture.h"

namespace Physics3DTest {
namespace {

class ContactReportsTest : public Physics3DFixture {};

// A kinematic trigger of size 1 moves 0.25 per step across a static collider of size 1: the
// shapes overlap at 8 of the steps (x from -0.85 to 0.9).
TEST_F(ContactReportsTest, KinematicTriggerCrossingStaticCollidersGetsOneEnterAStayPerStepAndOneExit) {
    for (const bool mesh : {false, true}) {
        // SetUp runs once per test, not once per loop pass, so the mesh pass has to clear the
        // objects and the world left by the box pass itself.
        Runtime::Get().Reset();
        Physics::ResetForTesting();
        GameObject* chunk = mesh ? MeshCube("Chunk", {0, 0, 0}) : Box("Chunk", {0, 0, 0});
        GameObject* saw = Box("Saw", {-2.1f, 0, 0});
        saw->GetComponent<BoxCollider>()->SetIsTrigger(true);
        Body(saw, 1, true);
        auto* sawLog = saw->AddComponent<ContactLog>();
        auto* chunkLog = chunk->AddComponent<ContactLog>();
        // With both sizes 1 the shapes overlap while |x| < 1. Step 5 (x = -0.85) gives the enter,
        // steps 6 to 12 the seven stays, and step 13 (x = 1.15) the exit. The last four steps show
        // that nothing more is sent once the pair has ended.
        for (int i = 1; i <= 17; ++i) {
            saw->transform()->SetPosition({-2.1f + 0.25f * static_cast<float>(i), 0, 0});
            Step();
        }
        EXPECT_EQ(Tally(*sawLog, "Trigger", "Chunk"), "1/7/1") << (mesh ? "mesh" : "box");
        EXPECT_EQ(Tally(*chunkLog, "Trigger", "Saw"), "1/7/1") << "both sides hear of it";
        EXPECT_EQ(sawLog->lines.front(), "TriggerEnter Chunk");
        EXPECT_EQ(sawLog->lines.back(), "TriggerExit Chunk");
    }
}

TEST_F(ContactReportsTest, ABodyRestingInATriggerGetsAStayEveryStep) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* zone = Box("Zone", {0, 1, 0}, {4, 2, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* crate = Box("Crate", {0, 0.5f, 0});
    Body(crate);
    auto* log = crate->AddComponent<ContactLog>();
    Step(200);  // long enough for the crate to fall asleep
    // The crate spans y 0 to 1 inside a zone spanning 0 to 2, so the first step enters and the
    // other 199 each give a stay. Sleep must not interrupt them.
    EXPECT_EQ(Tally(*log, "Trigger", "Zone"), "1/199/0");
    EXPECT_EQ(log->Count("Enter Ground"), 1);
    EXPECT_EQ(log->Count("Exit Ground"), 0);
}

TEST_F(ContactReportsTest, CollisionsReachTheColliderAndItsBodyWithPointsNormalsAndImpulse) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // The car has the body but no collider, and the wheel has the collider but no body. One
    // contact with the ground must therefore be reported to both objects.
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 1, 0});
    Body(car, 3);
    GameObject* wheel = Ball("Wheel", {0, 1, 0}, 0.5f);
    wheel->transform()->SetParent(car->transform());
    auto* carLog = car->AddComponent<ContactLog>();
    auto* wheelLog = wheel->AddComponent<ContactLog>();
    Step(60);
    ASSERT_EQ(carLog->Count("Enter Ground"), 1);
    ASSERT_EQ(wheelLog->Count("Enter Ground"), 1);
    // ContactLog stores copies of the enters, so the collision can still be read after the step
    // that sent it. Its rigidbody is null because the ground has only a collider.
    const Collision& hit = carLog->collisions.front();
    EXPECT_EQ(hit.gameObject->name(), "Ground");
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_FALSE(carLog->points.empty());
    EXPECT_NEAR(carLog->points.front().point.y, 0, 0.02f);
    EXPECT_GT(carLog->points.front().normal.y, 0.99f) << "from the ground toward the car";
    EXPECT_GT(hit.impulse.y, 0.0f);
    EXPECT_EQ(carLog->points.front().thisCollider, wheel->GetComponent<SphereCollider>());

    // Static never pairs with static; kinematic with static makes no collision either.
    GameObject* post = Box("Post", {5, 0.5f, 0});
    // The post's underside is at y = 0, level with the ground's top, so the two are in touch from
    // the start. The empty log comes from the pairing rule, not from a gap.
    auto* postLog = post->AddComponent<ContactLog>();
    GameObject* lift = Box("Lift", {-4, 0.5f, 0});
    Body(lift, 1, true);
    auto* liftLog = lift->AddComponent<ContactLog>();
    Step(5);
    EXPECT_TRUE(postLog->lines.empty());
    EXPECT_TRUE(liftLog->lines.empty());
}

TEST_F(ContactReportsTest, RemovingOrDisablingAColliderSendsAnExitToTheSideStillThere) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* a = Box("A", {0, 0.5f, 0});
    GameObject* b = Box("B", {3, 0.5f, 0});
    Body(a);
    Body(b);
    auto* groundLog = GameObject::Find("Ground")->AddComponent<ContactLog>();
    Step(3);
    ASSERT_EQ(groundLog->Count("Enter A"), 1);
    ASSERT_EQ(groundLog->Count("Enter B"), 1);
    // Two ways for a side to leave within the same step: A is only disabled and can still be named
    // in the exit, while B is destroyed, so its exit carries a null collider that the log writes
    // as "?".
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    Object::DestroyImmediate(b);
    Step();
    EXPECT_EQ(groundLog->Count("Exit A"), 1);
    EXPECT_EQ(groundLog->Count("Exit ?"), 1) << "the destroyed side is gone, the exit still comes";
    a->GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    // Enabling the collider again starts a new pair, so a second enter arrives instead of a stay.
    EXPECT_EQ(groundLog->Count("Enter A"), 2);
}

// A handler that despawns both sides and spawns a third: later records for the departed sides
// are dropped, also once a pool has brought one back.
class Despawner final : public Behaviour {
public:
    // Optional third object, switched off and on inside the handler. It ends up active, yet it is
    // no longer the same participant the step recorded.
    GameObject* also = nullptr;
    // Doubles as the "already ran" flag: once it is set, later enters are ignored.
    GameObject* spawned = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        if (spawned) return;
        c.gameObject->SetActive(false);
        gameObject()->SetActive(false);
        if (also) {
            also->SetActive(false);
            also->SetActive(true);  // handed out again by a pool
        }
        // Placed at x = 50, far from the other objects, so the new ball adds no contacts of its
        // own to the logs.
        spawned = Ball("Ash", {50, 5, 0}).gameObject();
    }
    static SphereCollider& Ball(const std::string& name, const glm::vec3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return *go->AddComponent<SphereCollider>();
    }
};

TEST_F(ContactReportsTest, RecordsWhoseSidesLeftOrCameBackSinceTheStepAreDropped) {
    // Ids rise with creation: the ground-acid record is sent before the acid-drop one.
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    // The acid spans y -0.02 to 0.98 and the drop starts at 0.97, so ground-acid and acid-drop
    // both touch in the first step. The drop itself stays clear of the ground, which leaves the
    // acid as its only possible contact.
    GameObject* acid = Box("Acid", {0, 0.48f, 0});
    GameObject* drop = Box("Drop", {0.4f, 1.47f, 0});
    Body(acid);
    Body(drop);
    auto* groundLog = ground->AddComponent<ContactLog>();
    auto* dropLog = drop->AddComponent<ContactLog>();
    auto* despawner = acid->AddComponent<Despawner>();
    despawner->also = drop;
    Step();
    ASSERT_NE(despawner->spawned, nullptr);
    EXPECT_TRUE(despawner->spawned->activeInHierarchy());
    EXPECT_EQ(groundLog->Count("Enter Acid"), 1) << "sent before the acid's handler ran";
    EXPECT_EQ(groundLog->Count("Exit Acid"), 0) << "the ground itself has left";
    EXPECT_TRUE(dropLog->lines.empty()) << "the acid left, and the drop came back from the pool since the step";
    // Further steps must not deliver the dropped records late. Ground and acid are both inactive
    // by now, so the drop has nothing left to touch.
    Step(3);
    EXPECT_TRUE(dropLog->lines.empty());
}

TEST_F(ContactReportsTest, PairsOutliveShapeRebuildsAndFollowBodiesReplaced) {
    // A chunk refreshed under a saw: its shape is rebuilt, the pair is the same pair.
    GameObject* chunk = MeshCube("Chunk", {0, 0, 0});
    // The saw spans x 0.25 to 0.75 and so cuts through the chunk's face at x = 0.5, which keeps it
    // in contact with the triangle surface.
    GameObject* saw = Box("Saw", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
    saw->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Body(saw, 1, true);
    auto* sawLog = saw->AddComponent<ContactLog>();
    Step();
    // Each pass sets the same triangles again and steps once. Had a rebuild ended the pair, the
    // tally would show extra enters and exits instead of one enter and three stays.
    for (int i = 0; i < 3; ++i) {
        CollisionMesh m = chunk->GetComponent<MeshCollider>()->mesh();
        ASSERT_TRUE(chunk->GetComponent<MeshCollider>()->SetMesh(m));
        Step();
    }
    EXPECT_EQ(Tally(*sawLog, "Trigger", "Chunk"), "1/3/0");

    // A piece whose body is destroyed: its collider stands alone (static, so its pair with the
    // static ground ends); a reset adds a new body and the pair comes back with it.
    Box("Ground", {0, -10.5f, 0}, {10, 1, 10});
    GameObject* piece = Box("Piece", {0, -9.5f, 0});
    Rigidbody* old = Body(piece);
    auto* log = piece->AddComponent<ContactLog>();
    Step(3);
    ASSERT_EQ(log->Count("Enter Ground"), 1);
    // Only the Rigidbody component is destroyed; the piece and its collider stay where they are.
    // The pair with the ground ends because neither side has a body any more.
    Object::DestroyImmediate(old);
    Step();
    EXPECT_EQ(log->Count("Exit Ground"), 1);
    Rigidbody* fresh = Body(piece);
    Step(2);
    EXPECT_EQ(log->Count("Enter Ground"), 2);
    // The collider must point at the new body, not at the destroyed one.
    EXPECT_EQ(piece->GetComponent<BoxCollider>()->attachedRigidbody(), fresh);
}

// Fails on every collision enter, to show that an exception in one handler is contained and does
// not escape from Step.
class Thrower final : public Behaviour {
public:
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
};

TEST_F(ContactReportsTest, AFailingHandlerIsLoggedAndTheOthersStillHear) {
    LogCapture log;
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // The thrower shares the ground with one log while the other log sits on the crate. That
    // covers both a sibling component of the failing handler and the opposite side of the pair.
    ground->AddComponent<Thrower>();
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* crate = Box("Crate", {0, 0.49f, 0});
    Body(crate);
    auto* crateLog = crate->AddComponent<ContactLog>();
    Step();
    EXPECT_TRUE(log.Contains("OnCollisionEnter of")) << "names the callback";
    EXPECT_TRUE(log.Contains("on 'Ground' failed: boom"));
    EXPECT_EQ(groundLog->Count("Enter Crate"), 1);
    EXPECT_EQ(crateLog->Count("Enter Ground"), 1);
}

TEST_F(ContactReportsTest, IgnoredLayerPairsNeitherTouchNorReport) {
    LayerMask::SetLayerName(8, "debris");
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* block = Box("Block", {0, 2, 0});
    block->SetLayer(8);
    Body(block);
    auto* log = block->AddComponent<ContactLog>();
    // The pair is set as (0, 8) and read back as (8, 0), because the order of the layers must not
    // matter. The ground keeps the layer it was created with, which is the 0 of this pair.
    Physics::IgnoreLayerCollision(0, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
    Step(60);
    EXPECT_TRUE(log->lines.empty());
    // Resting on the ground would leave the block's centre at 0.5, so a height below -1 is only
    // possible if it passed through.
    EXPECT_LT(block->transform()->position().y, -1.0f) << "it fell through the ground";
}

TEST_F(ContactReportsTest, BodiesAsleepOnAStaticColliderWakeWhenItIsRebuiltMovedOrRemoved) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* crate = Box("Crate", {0, 0.5f, 0});
    Rigidbody* body = Body(crate);
    auto* log = crate->AddComponent<ContactLog>();
    Step(200);
    ASSERT_TRUE(body->IsSleeping());
    // Rebuilt in place (a refresh): the crate still rests on it, the pair goes on.
    ground->GetComponent<BoxCollider>()->SetSize({10, 1, 10});
    Step(3);
    EXPECT_EQ(log->Count("Exit Ground"), 0);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    // Carved away: the crate falls instead of sleeping on in the air.
    Step(200);
    ASSERT_TRUE(body->IsSleeping());
    ground->GetComponent<BoxCollider>()->SetEnabled(false);
    Step(10);
    EXPECT_LT(crate->transform()->position().y, 0.3f);
    EXPECT_EQ(log->Count("Exit Ground"), 1);
    // A static collider moved under a sleeping body wakes it too.
    GameObject* shelf = Box("Shelf", {0, -3, 0}, {10, 1, 10});
    Step(300);
    ASSERT_TRUE(body->IsSleeping());
    const float restY = crate->transform()->position().y;
    shelf->transform()->SetPosition({0, -10, 0});
    Step(10);
    EXPECT_LT(crate->transform()->position().y, restY - 0.2f);
}

TEST_F(ContactReportsTest, FastBodiesAndTriggersDoNotSkipThinSurfaces) {
    // Without gravity the ball flies straight along x, so only the wall can change its path.
    Physics::SetGravity({0, 0, 0});
    // One triangle facing the ball, at x = 10.
    GameObject* wall = GameObject::Create("Wall");
    CollisionMesh tri;
    tri.vertices = {{10, -5, -5}, {10, 5, -5}, {10, 0, 5}};
    tri.triangles = {0, 1, 2};
    ASSERT_TRUE(wall->AddComponent<MeshCollider>()->SetMesh(tri));
    GameObject* ball = Ball("Ball", {0, 0, 0});
    Rigidbody* body = Body(ball);
    body->SetVelocity({100, 0, 0});
    auto* log = ball->AddComponent<ContactLog>();
    // At 100 units per second a 0.02 s step covers 2 units, so 20 steps would carry the ball to x
    // = 40 if the triangle, which has no thickness, did not stop it.
    Step(20);
    EXPECT_LT(ball->transform()->position().x, 10.0f) << "2 units a step, the ball still stops at the wall";
    EXPECT_EQ(log->Count("Enter Wall"), 1);

    // A trigger moved 5 units a step across a slab 0.1 thick.
    Box("Slab", {20, 0, 0}, {0.1f, 4, 4});
    GameObject* blade = Ball("Blade", {12, 0, 0}, 0.3f);
    blade->GetComponent<SphereCollider>()->SetIsTrigger(true);
    Body(blade, 1, true);
    auto* bladeLog = blade->AddComponent<ContactLog>();
    // The blade's steps end at x = 17, 22, 27 and 32. With radius 0.3 it reaches 17.3 and then
    // starts at 21.7, so it overlaps the slab (19.95 to 20.05) at no step's end. The contact is
    // found only along the path, hence an enter and an exit without a stay.
    for (int i = 1; i <= 4; ++i) {
        blade->transform()->SetPosition({12 + 5.0f * static_cast<float>(i), 0, 0});
        Step();
    }
    EXPECT_EQ(Tally(*bladeLog, "Trigger", "Slab"), "1/0/1");
}

} // namespace
} // namespace Physics3DTest
