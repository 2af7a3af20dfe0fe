/*
 * Moves a box collider under a static, rotated body and out again, and checks with point queries
 * at one fixed world position that the collider stays put while the object named by the hit
 * changes. No step runs in between, so the queries must pick up each change of parent themselves.
 */
#include <glm/gtc/quaternion.hpp>

#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/Physics2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/Engine/Physics2D/Physics2DFixture.h"

using namespace Engine;

namespace {

using PS = PhysicsScenes;

class Physics2DReparent : public Physics2DFixture {};

// A tile made on its own, put under a rotated body keeping its world pose, then taken out
// again: its collider joins the body and leaves it, staying where it was in the world.
TEST_F(Physics2DReparent, AChildColliderJoinsAndLeavesTheBodyItIsMovedUnder) {
    GameObject* root = GameObject::Create("root");
    root->SetLayer(PS::kSolid);
    // The quarter turn makes the two frames differ: the tile at world (1, 0.5) is (0, 0.5) from
    // the root, which is (0.5, 0) in the root's own axes.
    root->transform()->SetPositionAndRotation({1, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    auto* body = root->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Static);
    GameObject* tile = GameObject::Create("tile");
    tile->SetLayer(PS::kSolid);
    tile->transform()->SetPosition({1, 0.5f, 0});
    tile->AddComponent<BoxCollider2D>()->SetSize({0.1f, 0.1f});
    ASSERT_EQ(Physics2D::OverlapPoint({1, 0.5f}, PS::kMaskSolid).gameObject(), tile) << "static on its own";

    // SetParent keeps the world pose and works out a new local one, so the same probe point serves
    // before and after.
    tile->transform()->SetParent(root->transform());
    const glm::vec3 world = tile->transform()->position();
    EXPECT_NEAR(world.x, 1, 1e-5f);
    EXPECT_NEAR(world.y, 0.5f, 1e-5f);
    EXPECT_NEAR(tile->transform()->localPosition().x, 0.5f, 1e-5f) << "the local pose is in the rotated frame";
    Collider2DRef hit = Physics2D::OverlapPoint({1, 0.5f}, PS::kMaskSolid);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), root) << "it joined the body";
    EXPECT_EQ(hit->gameObject(), tile);
    EXPECT_EQ(tile->transform()->GetSiblingIndex(), root->transform()->childCount() - 1) << "laid as the last child";

    tile->transform()->SetParent(nullptr);
    hit = Physics2D::OverlapPoint({1, 0.5f}, PS::kMaskSolid);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), tile) << "taken out of the body, static again";
    // With no body attached, the hit falls back to naming the collider's own object.
    EXPECT_EQ(hit.attachedRigidbody(), nullptr);
    tile->SetActive(false);
    EXPECT_FALSE(Physics2D::OverlapPoint({1, 0.5f}, PS::kMaskSolid));
}

} // namespace
