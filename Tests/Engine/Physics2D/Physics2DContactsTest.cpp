/*
 * Checks which contacts reach which objects, and when, by letting small scenes fall, move or
 * change and then counting records. Listener components append a Seen entry to one global list for
 * each callback, and the tests count entries by receiver and kind after stepping. Some tests hook
 * into the callback to switch objects off or reuse them in the middle of the dispatch. Others
 * change scale, layers, time scale or active state between steps and check that contacts,
 * velocities and queries follow.
 */
#include <functional>
#include <string>
#include <vector>

#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Collider2D.h"
#include "Engine/Physics2D/Collision2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/Engine/Physics2D/Physics2DFixture.h"

using namespace Engine;

namespace {

using PS = PhysicsScenes;

// One callback as its receiver saw it. The tag, the collider's name and the point are filled in
// for collision enters only; for the other kinds they are left empty or zero.
struct Seen {
    std::string receiver, kind, other, otherTag, part;
    glm::vec2 point{0, 0};
};
// Global so that the records stay readable when the objects that wrote them are switched off.
// SetUp empties it for each test.
std::vector<Seen> g_seen;

// Writes down every contact it receives; a hook lets a case react inside the dispatch.
class Listener : public Behaviour {
public:
    std::function<void(Listener*, const Collision2D&)> onEnter;
    void OnCollisionEnter2D(const Collision2D& c) override {
        // The record is written before the hook runs, so an enter is counted even if its reaction
        // switches the receiver off. Without a contact point the position is NaN, which fails
        // EXPECT_NEAR instead of passing as zero.
        g_seen.push_back({name(), "enter", c.gameObject->name(), c.gameObject->tag(), c.collider->name(),
                          c.contactCount > 0 ? c.GetContact(0).point : glm::vec2(NAN)});
        if (onEnter) onEnter(this, c);
    }
    void OnCollisionExit2D(const Collision2D& c) override { g_seen.push_back({name(), "exit", c.gameObject->name(), "", "", {}}); }
    void OnTriggerEnter2D(Collider2D* other) override { g_seen.push_back({name(), "trigger", other->name(), "", "", {}}); }
    void OnTriggerExit2D(Collider2D* other) override { g_seen.push_back({name(), "trigger exit", other->name(), "", "", {}}); }
};

class Physics2DContacts : public Physics2DFixture {
protected:
    void SetUp() override {
        Physics2DFixture::SetUp();
        g_seen.clear();
    }
    static int Count(const std::string& receiver, const std::string& kind) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Seen& s : g_seen) n += s.receiver == receiver && s.kind == kind;
        return n;
    }
    // A ball just above a static box top at y = 0.
    static GameObject* Ball(const char* name, glm::vec2 at = {0, 0.06f}) {
        // At the default height the lowest point is 0.06 - 0.05 = 0.01, a short fall onto a top at
        // y = 0.
        GameObject* ball = PS::Circle(at, 0.05f, PS::kLiquid);
        ball->SetName(name);
        ball->AddComponent<Listener>();
        return ball;
    }
    static GameObject* Floor() {
        // Centred at -0.05 with a height of 0.1, the box has its top at y = 0.
        GameObject* floor = PS::StaticBox({0, -0.05f}, {1, 0.1f}, PS::kSolid);
        floor->SetName("floor");
        floor->SetTag("stone");
        floor->AddComponent<Listener>();
        return floor;
    }
};

TEST_F(Physics2DContacts, ABallLandingGivesOneEnterPerSideAtTheBoxTop) {
    Floor();
    Ball("ball");
    Step(30);
    ASSERT_EQ(Count("ball", "enter"), 1);
    ASSERT_EQ(Count("floor", "enter"), 1);
    for (const Seen& s : g_seen) {
        if (s.kind != "enter") continue;
        EXPECT_NEAR(s.point.y, 0, 0.01f) << s.receiver;
        EXPECT_NEAR(s.point.x, 0, 0.01f) << s.receiver;
    }
    // Either side may be told first, so the ball's entry is looked up in the first two records.
    // Only the floor has the tag.
    EXPECT_EQ(g_seen[0].receiver == "ball" ? g_seen[0].otherTag : g_seen[1].otherTag, "stone");
}

// Reactions despawn and spawn inside the dispatch; the engine's world is not locked then, the
// new body is in the world after the dispatch, and records of the despawned are dropped.
TEST_F(Physics2DContacts, ReactionsSpawnAndDespawnSafely) {
    GameObject* floor = Floor();
    GameObject* ball = Ball("ball");
    GameObject* third = nullptr;
    // Whichever side reacts first removes both: the other side's record is then dropped.
    auto react = [&](Listener*, const Collision2D&) {
        floor->SetActive(false);
        ball->SetActive(false);
        third = PS::Circle({0, 1}, 0.05f, PS::kLiquid);
        third->SetName("third");
    };
    ball->GetComponent<Listener>()->onEnter = react;
    floor->GetComponent<Listener>()->onEnter = react;
    Step(30);
    ASSERT_NE(third, nullptr);
    // The sum is checked because the test leaves open which side is told first. A sum of 2 would
    // mean that a record still reached an object already switched off.
    EXPECT_EQ(Count("ball", "enter") + Count("floor", "enter"), 1);
    EXPECT_TRUE(third->activeInHierarchy());
    EXPECT_TRUE(Physics2D::OverlapPoint(glm::vec2(third->transform()->position()), PS::kMaskWater));
    EXPECT_FALSE(floor->activeInHierarchy());
}

// Two tiles touching one drop in the same step: the first tile's reaction returns the drop to
// the pool and a pool hands it out again at once; the second record must not reach it.
TEST_F(Physics2DContacts, ARecordForAReusedBodyIsDropped) {
    // The tiles leave a gap from -0.01 to 0.01 with the drop centred above it, so by symmetry it
    // meets both inner corners in the same step.
    GameObject* left = PS::StaticBox({-0.06f, -0.05f}, {0.1f, 0.1f}, PS::kSolid);
    left->SetName("left");
    GameObject* right = PS::StaticBox({0.06f, -0.05f}, {0.1f, 0.1f}, PS::kSolid);
    right->SetName("right");
    GameObject* drop = Ball("drop", {0, 0.06f});
    int reactions = 0;
    for (GameObject* tile : {left, right}) {
        tile->AddComponent<Listener>()->onEnter = [&](Listener*, const Collision2D& c) {
            ++reactions;
            c.gameObject->SetActive(false);
            c.gameObject->SetActive(true);  // the pool's next spawn
            c.gameObject->transform()->SetPosition({3, 3, 0});
        };
    }
    Step(30);
    // The drop is active again when the second record comes up, so its active state alone cannot
    // tell that the record is stale. A second reaction would mean the old contact was given to the
    // reused body.
    EXPECT_EQ(reactions, 1);
    EXPECT_EQ(Count("drop", "enter"), 0) << "the drop came back from the pool before its side";
    EXPECT_TRUE(drop->activeInHierarchy());
}

TEST_F(Physics2DContacts, ExitsReachTheSideThatStays) {
    Floor();
    GameObject* ball = Ball("ball");
    Step(30);
    ASSERT_EQ(Count("floor", "enter"), 1);
    // Switching the ball off ends the contact. The floor hears of it in the next step, while the
    // ball, being inactive, gets no exit.
    ball->SetActive(false);
    Step();
    EXPECT_EQ(Count("floor", "exit"), 1);
    EXPECT_EQ(Count("ball", "exit"), 0);
}

TEST_F(Physics2DContacts, TriggersReportEnterAndExit) {
    GameObject* zone = PS::StaticBox({0, 0}, {0.4f, 0.4f}, PS::kSolid);
    zone->SetName("zone");
    zone->GetComponent<BoxCollider2D>()->SetTrigger(true);
    zone->AddComponent<Listener>();
    GameObject* ball = Ball("ball", {0, 0.5f});
    Step(40);
    EXPECT_EQ(Count("zone", "trigger"), 1);
    EXPECT_EQ(Count("ball", "trigger"), 1);
    // A trigger reports through the trigger callbacks alone, so the ball must have no collision
    // enter.
    EXPECT_EQ(Count("ball", "enter"), 0);
    ball->transform()->SetPosition({3, 0, 0});
    Step();
    EXPECT_EQ(Count("zone", "trigger exit"), 1);
}

// The contact reaches the collider's own object and the object carrying its body.
TEST_F(Physics2DContacts, ChildCollidersReportOnTheirObjectAndTheBody) {
    Floor();
    GameObject* root = GameObject::Create("root");
    root->SetLayer(PS::kLiquid);
    root->transform()->SetPosition({0, 0.2f, 0});
    // The body is on root and the only collider on foot, so the two roles can be told apart. The
    // foot starts at y = 0.2 - 0.1 = 0.1, which leaves 0.05 between it and the floor.
    root->AddComponent<Rigidbody2D>();
    root->AddComponent<Listener>();
    GameObject* foot = GameObject::Create("foot", root->transform());
    foot->transform()->SetLocalPosition({0, -0.1f, 0});
    foot->AddComponent<CircleCollider2D>()->SetRadius(0.05f);
    foot->AddComponent<Listener>();
    Step(40);
    EXPECT_EQ(Count("root", "enter"), 1);
    EXPECT_EQ(Count("foot", "enter"), 1);
    for (const Seen& s : g_seen) {
        if (s.receiver == "floor" && s.kind == "enter") {
            EXPECT_EQ(s.other, "root") << "the other is the body's object";
            EXPECT_EQ(s.part, "foot") << "the touching part is the collider";
        }
    }
}

// A compound body mirrored (x scale -1): a ball dropped where the mirrored tile is lands on it.
TEST_F(Physics2DContacts, AMirroredCompoundBodyIsMetWhereItsTileIs) {
    GameObject* root = GameObject::Create("root");
    // Kinematic, so the body stays at its height instead of falling before the ball arrives.
    root->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    for (float x : {1.0f, 2.0f}) {
        GameObject* tile = GameObject::Create("tile", root->transform());
        tile->transform()->SetLocalPosition({x, 0, 0});
        tile->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.1f});
    }
    // Mirroring moves the tiles from x = 1 and 2 to x = -1 and -2. The ball is dropped at -1,
    // where nothing would be if the colliders ignored the negative scale.
    root->transform()->SetLocalScale({-1, 1, 1});
    Step();
    Ball("ball", {-1, 0.3f});
    Step(40);
    ASSERT_EQ(Count("ball", "enter"), 1);
    for (const Seen& s : g_seen) {
        if (s.receiver != "ball") continue;
        EXPECT_EQ(s.part, "tile");
        EXPECT_EQ(s.other, "root");
        EXPECT_NEAR(s.point.x, -1, 0.06f);
        // The tile is 0.1 high and centred at 0, so its top is at 0.05.
        EXPECT_NEAR(s.point.y, 0.05f, 0.01f);
    }
}

// Turning round (scale -1 on x) rebuilds the pieces in place: the pair stays touching and enters
// no second time.
TEST_F(Physics2DContacts, FacingFlipsKeepTheContact) {
    Floor();
    GameObject* ball = Ball("ball");
    // The offset makes a flip a real change: the circle's centre moves from 0.01 to -0.01 and
    // back. A centred circle would look the same mirrored.
    ball->GetComponent<CircleCollider2D>()->SetOffset({0.01f, 0});
    Step(30);
    ASSERT_EQ(Count("ball", "enter"), 1);
    for (int i = 0; i < 6; ++i) {
        // Even rounds mirror and odd rounds turn back, so the ball ends with its first scale.
        ball->transform()->SetLocalScale({i % 2 ? 1.0f : -1.0f, 1, 1});
        Step(2);
    }
    EXPECT_EQ(Count("ball", "enter"), 1);
    EXPECT_EQ(Count("ball", "exit"), 0);
}

TEST_F(Physics2DContacts, TimeScaleZeroHoldsTheWorld) {
    Floor();
    GameObject* ball = Ball("ball", {0, 0.5f});
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetVelocity({0.3f, -1});
    rb->SetAngularVelocity(90);
    // At time scale 0 the steps must neither move the ball nor let gravity change its velocity.
    // The height can therefore be compared exactly.
    Time::SetTimeScale(0);
    Step(60);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(ball->transform()->position().y, 0.5f);
    EXPECT_NEAR(rb->velocity().x, 0.3f, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, -1, 1e-5f);
    EXPECT_NEAR(rb->angularVelocity(), 90, 1e-3f);
    // The scale is set back so that the ball goes on falling and lands, which shows that the world
    // was held and not stopped for good.
    Time::SetTimeScale(1);
    Step(30);
    EXPECT_EQ(Count("ball", "enter"), 1);
}

TEST_F(Physics2DContacts, UntickedLayerPairsNeverTouch) {
    Floor();
    GameObject* ball = Ball("ball", {0, 0.2f});
    // The pair is set in one order and read back in the other, since it has no direction.
    Physics2D::IgnoreLayerCollision(PS::kLiquid, PS::kSolid);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(PS::kSolid, PS::kLiquid));
    Step(40);
    EXPECT_TRUE(g_seen.empty());
    // The floor's underside is at -0.1, so a ball below -0.2 has gone right through it.
    EXPECT_LT(ball->transform()->position().y, -0.2f) << "fell through the floor";
    // Queries still see both layers.
    EXPECT_TRUE(Physics2D::OverlapPoint({0, -0.05f}, PS::kMaskSolid));
}

TEST_F(Physics2DContacts, BodiesWriteBackAndKeepVelocityWhileAway) {
    GameObject* ball = Ball("ball", {0, 1});
    // The world has two dimensions, so stepping must write x and y and leave this depth alone.
    ball->transform()->SetPosition({0, 1, 3});
    Step(10);
    const glm::vec3 p = ball->transform()->position();
    EXPECT_LT(p.y, 1);
    EXPECT_EQ(p.z, 3) << "z is kept";
    auto* rb = ball->GetComponent<Rigidbody2D>();
    const glm::vec2 v = rb->velocity();
    EXPECT_LT(v.y, -1);
    ball->SetActive(false);
    // The query runs without a step in between, so a body has to leave the world as soon as it is
    // switched off.
    EXPECT_FALSE(Physics2D::OverlapPoint(glm::vec2(p), PS::kMaskWater));
    Step(10);
    // Ten steps pass while the ball is away. Gravity must not act on it, so the velocity is
    // compared exactly.
    EXPECT_EQ(rb->velocity(), v);
    ball->transform()->SetPosition({2, 2, 0});
    ball->SetActive(true);
    // Again without a step: switching on puts the body back at its new position at once, still
    // with its old velocity.
    EXPECT_TRUE(Physics2D::OverlapPoint({2, 2}, PS::kMaskWater));
    EXPECT_EQ(rb->velocity(), v);
    // A body turning writes its z rotation.
    rb->SetAngularVelocity(180);
    Step(10);
    EXPECT_GT(ball->transform()->eulerAngles().z, 1);
}

// Fire moves by position and has no gravity: its contacts still happen because it is dynamic.
TEST_F(Physics2DContacts, ABodyMovedByCodeMeetsWhatIsThere) {
    GameObject* fire = Ball("fire", {0, -1});
    fire->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    GameObject* drop = PS::Circle({0, 0.5f}, 0.05f, PS::kLiquid, RigidbodyType2D::Static);
    drop->SetName("drop");
    drop->AddComponent<Listener>();
    // From -1 to 0.5 less the two radii is 1.4, about 47 moves of 0.03, so 60 rounds are enough. A
    // move is shorter than the 0.1 of both radii together, so the fire cannot jump over the drop.
    // The loop ends at the first enter.
    for (int i = 0; i < 60 && Count("fire", "enter") == 0; ++i) {
        fire->transform()->Translate({0, 0.03f, 0});
        Step();
    }
    EXPECT_EQ(Count("fire", "enter"), 1);
    EXPECT_EQ(Count("drop", "enter"), 1);
}

TEST_F(Physics2DContacts, TheBenchmarkSceneStepsTheSameTwice) {
    uint64_t hashes[2];
    for (uint64_t& h : hashes) {
        // Each run needs a fresh runtime, or the second would start with what the first left
        // behind.
        Runtime::Get().Reset();
        const auto circles = PS::BuildCircleBox();
        Step(500);
        h = PS::HashPoses(circles);
    }
    // The runs are compared with each other and not with a stored hash, so the test does not
    // depend on how a given platform rounds.
    EXPECT_EQ(hashes[0], hashes[1]);
}

} // namespace
