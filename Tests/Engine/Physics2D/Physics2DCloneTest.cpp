/*
 * Sets up a template with a body and four kinds of collider, instantiates it, and reads the
 * settings back from the copy. Each collider is of a different type, so a lookup by type finds its
 * counterpart on the copy without relying on component order.
 */
#include <gtest/gtest.h>

#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CapsuleCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/Engine/Physics2D/Physics2DFixture.h"

namespace {

using namespace Engine;

// Adds nothing to the fixture; it only gives the test its own suite name.
class Physics2DCloneTest : public Physics2DFixture {};

// Copies of a template keep every body and collider setting, not the defaults.
TEST_F(Physics2DCloneTest, InstancesKeepTheTemplatesSettings) {
    // t owns the template and stays alive through the test; Instantiate gets the plain pointer.
    auto t = GameObject::CreateTemplate("drop");
    auto* body = t->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Static);
    body->SetMass(0.25f);
    body->SetGravityScale(0);
    body->SetFreezeRotation(true);
    auto* box = t->AddComponent<BoxCollider2D>();
    box->SetSize({0.1f, 0.2f});
    box->SetOffset({0.01f, 0.02f});
    box->SetTrigger(true);
    t->AddComponent<CircleCollider2D>()->SetRadius(0.05f);
    t->AddComponent<CapsuleCollider2D>()->SetSize({0.3f, 0.4f});
    t->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {0.1f, 0}, {0, 0.1f}});

    GameObject* copy = Object::Instantiate(t.get(), nullptr);
    auto* b = copy->GetComponent<Rigidbody2D>();
    EXPECT_EQ(b->bodyType(), RigidbodyType2D::Static);
    EXPECT_FLOAT_EQ(b->mass(), 0.25f);
    EXPECT_FLOAT_EQ(b->gravityScale(), 0);
    EXPECT_TRUE(b->freezeRotation());
    auto* c = copy->GetComponent<BoxCollider2D>();
    // Exact comparison works because both sides come from the same float literals and copying does
    // no arithmetic.
    EXPECT_EQ(c->size(), glm::vec2(0.1f, 0.2f));
    EXPECT_EQ(c->offset(), glm::vec2(0.01f, 0.02f));
    EXPECT_TRUE(c->isTrigger());
    EXPECT_FLOAT_EQ(copy->GetComponent<CircleCollider2D>()->radius(), 0.05f);
    EXPECT_EQ(copy->GetComponent<CapsuleCollider2D>()->size(), glm::vec2(0.3f, 0.4f));
    // Only the number of points is compared here, not their coordinates.
    EXPECT_EQ(copy->GetComponent<PolygonCollider2D>()->points().size(), 3u);
}

} // namespace
