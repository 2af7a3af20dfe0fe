/*
 * Exercises the scene tree through its public calls: rotation order, world poses through parents,
 * sibling order and name search, component lookup, layers and tags, and the counters that show
 * when a pose or an active state has moved. Tests build small trees with GameObject::Create and
 * hold raw pointers into the shared Runtime, which the fixture resets before and after each test
 * so that name and type searches meet only that test's objects. Expected poses are worked by hand
 * in a left-handed frame with +x right, +y up and +z forward, and compared within a tolerance.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/LayerMask.h"

using namespace Engine;

namespace {

// The tolerance is absolute and applies to each component. Angles read back in degrees lose more
// precision than positions, so those checks pass 1e-3 instead of the default.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Get().Reset(); }
    void TearDown() override { Runtime::Get().Reset(); }
};

TEST_F(TransformTest, EulerAnglesApplyZThenXThenYOnLeftHandedAxes) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 in, out;
    };
    // The rows that combine two angles fix the order. For {90, 90, 0}, turning about y first would
    // bring forward to right, and the x turn would then leave it at {1, 0, 0} instead of down.
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // turning right about +y brings forward to right
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll about +z brings right to up
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch about +x brings forward down
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}}, // x before y
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // z before y: right rolls up, y does not move it
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // z then x: right → up → forward
    };
    for (const Case& c : cases) {
        ExpectNear(Transform::FromEuler(c.euler) * c.in, c.out);
    }
    // Different Euler triples can describe one rotation, so the round trip is judged on the
    // quaternions and not on the three numbers.
    for (const glm::vec3& e : {glm::vec3(10, 20, 30), glm::vec3(350, 5, 180), glm::vec3(0, 270, 45), glm::vec3(80, 190, 300)}) {
        const glm::vec3 back = Transform::ToEuler(Transform::FromEuler(e));
        const glm::quat a = Transform::FromEuler(e), b = Transform::FromEuler(back);
        // q and -q are the same rotation, hence the absolute value. The dot is the cosine of half
        // the angle between the two, so 1e-5 still lets through about half a degree.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.y, 360.0f);
    }
    // With a pitch below 90 and the other angles between 0 and 360, the same three numbers must
    // come back, not just an equal rotation.
    ExpectNear(Transform::ToEuler(Transform::FromEuler({30, 40, 50})), {30, 40, 50}, 1e-3f);
    // Gimbal lock still gives the same rotation.
    const glm::quat g = Transform::FromEuler({90, 30, 20});
    // At a pitch of 90, yaw and roll turn about the same axis, so {90, 30, 20} equals {90, 10, 0}.
    // ToEuler may return any such triple, and only the rotation can be compared.
    EXPECT_NEAR(std::abs(glm::dot(g, Transform::FromEuler(Transform::ToEuler(g)))), 1.0f, 1e-4f);
}

TEST_F(TransformTest, WorldPoseThroughParentsAndRoundTrips) {
    Transform* p = GameObject::Create("P")->transform();
    p->SetLocalPosition({1, 2, 3});
    p->SetLocalEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    Transform* c = GameObject::Create("C", p)->transform();
    c->SetLocalPosition({0, 0, 1});
    // The parent's scale makes {0, 0, 1} into {0, 0, 2}, its turn makes that {2, 0, 0}, and adding
    // {1, 2, 3} gives {3, 2, 3}. Turning before adding the position matters here.
    ExpectNear(c->position(), {3, 2, 3});
    ExpectNear(c->forward(), {1, 0, 0});
    ExpectNear(c->up(), {0, 1, 0});
    ExpectNear(c->right(), {0, 0, -1});
    ExpectNear(c->lossyScale(), {2, 2, 2});

    // This shows only that each pair undoes itself, with a parent that moves, turns and scales in
    // between.
    for (const glm::vec3& pt : {glm::vec3(0), glm::vec3(1, -2, 5), glm::vec3(-7, 0.5f, 3)}) {
        ExpectNear(c->InverseTransformPoint(c->TransformPoint(pt)), pt);
        ExpectNear(c->InverseTransformDirection(c->TransformDirection(pt)), pt);
        ExpectNear(c->InverseTransformVector(c->TransformVector(pt)), pt);
    }
    // A world write has to be taken back through the parent: less {1, 2, 3} it is {4, 3, 2},
    // turned back {-2, 3, 4}, and halved it is a local position of {-1, 1.5, 2}.
    c->SetPosition({5, 5, 5});
    ExpectNear(c->position(), {5, 5, 5});
    c->SetRotation(Transform::FromEuler({0, 0, 90}));
    ExpectNear(c->eulerAngles(), {0, 0, 90}, 1e-3f);

    // Re-parenting with and without keeping the world pose.
    Transform* q = GameObject::Create("Q")->transform();
    q->SetLocalPosition({-1, 0, 0});
    const glm::vec3 world = c->position();
    // Keeping the world pose means new local values: under q, which is only shifted by -1 in x,
    // the local position becomes {6, 5, 5}.
    c->SetParent(q, true);
    ExpectNear(c->position(), world);
    ExpectNear(c->eulerAngles(), {0, 0, 90}, 1e-3f);
    ExpectNear(c->lossyScale(), {2, 2, 2});
    const glm::vec3 local = c->localPosition();
    // Without keeping the pose, the local values stay and the world pose follows the new parent.
    c->SetParent(p, false);
    ExpectNear(c->localPosition(), local);
    c->SetParent(nullptr);
    EXPECT_EQ(c->parent(), nullptr);
    // A detached object becomes a root of the same scene; it does not leave the scene.
    EXPECT_EQ(c->gameObject()->scene(), p->gameObject()->scene());
}

TEST_F(TransformTest, MovesAndTurns) {
    Transform* t = GameObject::Create("T")->transform();
    t->SetEulerAngles({0, 90, 0});
    // Without a space argument the step is along the object's own axes, and its forward is +x
    // after the turn of 90.
    t->Translate({0, 0, 1});
    ExpectNear(t->position(), {1, 0, 0});
    t->Translate({0, 0, 1}, Space::World);
    ExpectNear(t->position(), {1, 0, 1});
    t->SetPosition({1, 0, 0});
    // A quarter turn about +y takes {1, 0, 0} to {0, 0, -1}, the same sense as the yaw in the
    // Euler cases.
    t->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    ExpectNear(t->position(), {0, 0, -1});
    // The target is straight ahead along +z from {0, 0, -1}, so the expected forward needs no
    // normalising by hand.
    t->LookAt(glm::vec3(0, 0, 5));
    ExpectNear(t->forward(), {0, 0, 1});
    t->SetUp({1, 0, 0});
    ExpectNear(t->up(), {1, 0, 0});
}

TEST_F(TransformTest, ChildrenOrderSiblingsAndFind) {
    GameObject* root = GameObject::Create("Root");
    Transform* r = root->transform();
    Transform* a = GameObject::Create("A", r)->transform();
    Transform* b = GameObject::Create("B", r)->transform();
    Transform* deep = GameObject::Create("Target", GameObject::Create("Sub", a)->transform())->transform();
    Transform* shallow = GameObject::Create("Target", b)->transform();
    EXPECT_EQ(r->childCount(), 2);
    EXPECT_EQ(r->GetChild(0), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetAsFirstSibling();
    EXPECT_EQ(r->GetChild(0), b);
    b->SetAsLastSibling();
    EXPECT_EQ(r->GetChild(1), b);
    b->SetSiblingIndex(0);
    EXPECT_EQ(a->GetSiblingIndex(), 1);

    // Depth-first in child order after direct children.
    b->SetAsLastSibling();
    // A is first, so its Target three levels down wins over the one two levels down in B: child
    // order decides, not depth.
    EXPECT_EQ(r->Find("Target"), deep);
    b->SetAsFirstSibling();
    EXPECT_EQ(r->Find("Target"), shallow);
    GameObject::Create("Target", r);
    EXPECT_EQ(r->Find("Target")->parent(), r) << "direct children first";
    // A path is walked one name at a time from r's children, without r's own name, and a step that
    // is not found gives null. The scene-wide search below starts its path with the root's name.
    EXPECT_EQ(r->Find("A/Sub/Target"), deep);
    EXPECT_EQ(r->Find("A/Nope"), nullptr);

    // Scene-wide search sees active objects only.
    EXPECT_EQ(GameObject::Find("Sub"), deep->parent()->gameObject());
    a->gameObject()->SetActive(false);
    EXPECT_EQ(GameObject::Find("Sub"), nullptr);
    EXPECT_EQ(r->Find("Sub"), deep->parent()) << "a child search includes inactive children";
    EXPECT_EQ(GameObject::Find("Root/B/Target"), shallow->gameObject());

    // A parent cannot go under its own descendant.
    r->SetParent(deep);
    // The refused call leaves the tree as it was. Accepting it would close a loop, and a walk up
    // the parents would not end.
    EXPECT_EQ(r->parent(), nullptr);
}

// Only the inheritance between these two matters: a lookup for Marker must also accept a Special,
// while a lookup for Special must pass over a plain Marker.
class Marker : public Behaviour {};
class Special : public Marker {};

TEST_F(TransformTest, ComponentsByTypeOnSelfChildrenAndAncestors) {
    GameObject* top = GameObject::Create("Top");
    GameObject* mid = GameObject::Create("Mid", top->transform());
    GameObject* low = GameObject::Create("Low", mid->transform());
    auto* topMarker = top->AddComponent<Marker>();
    auto* lowSpecial = low->AddComponent<Special>();
    EXPECT_EQ(low->GetComponent<Marker>(), lowSpecial) << "found by base type";
    // The upward search starts at the object itself, so low finds its own component before top's.
    EXPECT_EQ(low->GetComponentInParent<Marker>(), lowSpecial);
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), topMarker);
    EXPECT_EQ(top->GetComponentInChildren<Special>(), lowSpecial);
    EXPECT_EQ(top->GetComponentsInChildren<Marker>().size(), 2u);
    low->SetActive(false);
    EXPECT_EQ(top->GetComponentInChildren<Special>(), nullptr);
    EXPECT_EQ(top->GetComponentInChildren<Special>(true), lowSpecial);
    EXPECT_EQ(top->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(lowSpecial->GetComponent<Transform>(), low->transform());

    Object::DontDestroyOnLoad(GameObject::Create("Kept"));
    GameObject::Find("Kept")->AddComponent<Special>();
    // Kept carries a Special, which is a Marker too, so this also fixes which of two active
    // matches comes back.
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), topMarker);
    EXPECT_EQ(GameObject::FindObjectsOfType<Special>().size(), 1u) << "the inactive one is left out";
    EXPECT_EQ(GameObject::FindObjectsOfType<Special>(true).size(), 2u);
}

TEST_F(TransformTest, LayersTagsAndMasks) {
    // Layer names are shared by the whole process, so they are reset here and again at the end.
    LayerMask::ResetNames();
    LayerMask::SetLayerName(8, "Ground");
    LayerMask::SetLayerName(9, "Element");
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Missing"), -1);
    EXPECT_EQ(LayerMask::LayerToName(5), "UI");
    // An unknown name adds no bit, although NameToLayer gives -1 for it. The result is 256 + 512 =
    // 768.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Element", "Missing"}), (1u << 8) | (1u << 9));
    EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask({"Default"}), 0));
    GameObject* go = GameObject::Create("G");
    go->SetLayer(8);
    go->SetTag("Player");
    EXPECT_TRUE(go->CompareTag("Player"));
    EXPECT_EQ(GameObject::FindWithTag("Player"), go);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    LayerMask::ResetNames();
}

} // namespace

TEST_F(TransformTest, ChangeCountGrowsWithWritesToItselfItsAncestorsAndItsParent) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    GameObject* other = GameObject::Create("other");
    Transform* t = leaf->transform();

    uint64_t seen = t->changeCount();
    // Each call compares with the count seen by the call before and then remembers the new one, so
    // every check covers just the writes since the last check.
    const auto changed = [&] {
        const uint64_t now = t->changeCount();
        const bool grew = now > seen;
        seen = now;
        return grew;
    };
    EXPECT_FALSE(changed());
    root->transform()->SetPosition({1, 0, 0});
    EXPECT_TRUE(changed()) << "an ancestor's write counts";
    mid->transform()->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(changed());
    t->SetLocalEulerAngles({0, 0, 30});
    EXPECT_TRUE(changed());
    other->transform()->SetPosition({5, 5, 5});
    EXPECT_FALSE(changed()) << "an unrelated object's write does not";
    (void)t->position();
    EXPECT_FALSE(changed()) << "reads do not";
    // The world pose is kept and other was written before the last check, so the move itself has
    // to raise the count.
    t->SetParent(other->transform(), true);
    EXPECT_TRUE(changed()) << "a new parent counts, even one written long ago";
    root->transform()->SetPosition({9, 0, 0});
    EXPECT_FALSE(changed()) << "the old ancestors no longer count";
}

TEST_F(TransformTest, ActivationSerialMovesOnEveryChangeOfActiveInHierarchy) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    const uint32_t first = child->activationSerial();
    parent->SetActive(false);
    const uint32_t asleep = child->activationSerial();
    EXPECT_NE(asleep, first);
    child->SetActive(false);  // already inactive in the hierarchy: no change
    EXPECT_EQ(child->activationSerial(), asleep);
    // The child's own flag is on again but its parent still sleeps; the next line is what wakes
    // it.
    child->SetActive(true);
    parent->SetActive(true);
    EXPECT_NE(child->activationSerial(), asleep);
    // The object is active at both ends, so a stored serial must differ for its holder to notice
    // the sleep between.
    EXPECT_NE(child->activationSerial(), first) << "back from the pool is not the same stay";
}
