/*
 * Checks the direct questions a game can put to the physics world: rays, sphere casts, overlaps,
 * capsule checks, closest points and bounds. These tests do not call Step; they place colliders
 * and query at once, so the queries must see objects and transform changes made just before.
 * Expected distances follow from the box sizes: a unit box centred at 5 has its near face at 4.5.
 * The last test covers the mesh data that the queries rely on, by offering broken meshes that must
 * be refused.
 */
#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Physics3D/CapsuleCollider.h"
#include "Tests/Engine/Physics3D/Physics3DFixture.h"

namespace Physics3DTest {
namespace {

class PhysicsQueriesTest : public Physics3DFixture {};

TEST_F(PhysicsQueriesTest, RaysFindTheFirstColliderOutsideTheirStart) {
    Box("A", {0, 0, 0}, {2, 2, 2});
    Box("B", {5, 0, 0}, {2, 2, 2});
    MeshCube("Shell", {0, 20, 0});
    GameObject* veil = Box("Veil", {0, 0, -5});
    // The veil stands between the ray's start at z = -2 and the box behind it, so the layer mask
    // alone decides which of the two is hit.
    veil->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
    Box("Behind", {0, 0, -8});
    struct Case {
        const char* what;
        glm::vec3 origin, direction;
        uint32_t mask;
        const char* hit;  // null: nothing
        float distance;
        glm::vec3 normal;
    };
    // Starting inside a shape must not give a hit at distance 0. From inside A the ray goes on to
    // B, whose near face is at x = 4. From inside the closed mesh it meets only the backs of
    // triangles, which do not count.
    const Case cases[] = {
        {"from inside A toward B", {0, 0, 0}, {1, 0, 0}, Physics::DefaultRaycastLayers, "B", 4, {-1, 0, 0}},
        {"a closed mesh from outside", {-5, 20, 0}, {1, 0, 0}, Physics::DefaultRaycastLayers, "Shell", 4.5f, {-1, 0, 0}},
        {"a closed mesh from inside", {0, 20, 0}, {1, 0, 0}, Physics::DefaultRaycastLayers, nullptr, 0, {}},
        {"no mask skips Ignore Raycast", {0, 0, -2}, {0, 0, -1}, Physics::DefaultRaycastLayers, "Behind", 5.5f, {0, 0, 1}},
        {"every layer sees it", {0, 0, -2}, {0, 0, -1}, Physics::AllLayers, "Veil", 2.5f, {0, 0, 1}},
        {"too short", {-5, 20, 0}, {1, 0, 0}, Physics::DefaultRaycastLayers, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The shell's near face is 4.5 from the start, so a reach of 4.4 just misses it. The row
        // is picked by its label, so renaming the label would give it the full reach.
        const float maxDistance = std::string(c.what) == "too short" ? 4.4f : 100.0f;
        const bool found = Physics::Raycast(Ray(c.origin, c.direction), hit, maxDistance, c.mask);
        if (!c.hit) {
            EXPECT_FALSE(found) << c.what;
            continue;
        }
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(hit.collider->gameObject()->name(), c.hit) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1, 1e-3f) << c.what;
        // The directions in the table have length 1, so origin plus direction times distance is
        // the hit point itself.
        EXPECT_NEAR(glm::length(hit.point - (c.origin + c.direction * c.distance)), 0, 1e-3f) << c.what;
    }
}

TEST_F(PhysicsQueriesTest, RaysSeeTriggersBodiesAndTransformWritesAtOnce) {
    GameObject* zone = Box("Zone", {0, 0, 10});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* car = GameObject::Create("Car");
    Rigidbody* body = Body(car);
    GameObject* door = Box("Door", {0, 0, 0});
    door->transform()->SetParent(car->transform());
    // Moving the parent carries the door to z = 5, with its near face at 4.5. No step follows, so
    // the ray has to pick up the new position on its own.
    car->transform()->SetPosition({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->gameObject(), door);
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_EQ(hit.gameObject, car) << "the body's object";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Switching off the car takes its child door out of the query as well, and the ray reaches the
    // zone behind it.
    car->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->gameObject(), zone) << "triggers are hit";
}

TEST_F(PhysicsQueriesTest, SphereCastsStopAtTheFirstSurfaceTheirSphereMeets) {
    Box("Start", {0, 0, 0});
    Box("Wall", {5, 0, 0}, {1, 4, 4});
    MeshCube("Chunk", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Ray({0, 0, 0}, {1, 0, 0}), 0.5f, hit, 20));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wall") << "the box it starts in is passed through";
    // The wall's near face is at x = 4.5 and the sphere touches it with its centre 0.5 earlier, so
    // the distance is the centre's travel, 4, and not the distance to the surface.
    EXPECT_NEAR(hit.distance, 4, 0.02f);
    EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    ASSERT_TRUE(Physics::SphereCast(Ray({0, 0.9f, 5}, {0, 0, 1}), 0.5f, hit, 20));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Chunk") << "a ray would pass above it, the sphere does not";
    // The path runs 0.4 above the chunk's top edge. The sphere meets that edge when its centre is
    // still sqrt(0.25 - 0.16) = 0.3 short of the face, so it stops after 4.5 - 0.3 = 4.2.
    EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.25f - 0.16f), 0.02f);
    EXPECT_FALSE(Physics::SphereCast(Ray({0, 0, 0}, {1, 0, 0}), 0.5f, hit, 3.9f));
    EXPECT_FALSE(Physics::SphereCast(Ray({0, 0, 0}, {1, 0, 0}), 0.5f, hit, 20, 1u << 4)) << "masked out";
}

TEST_F(PhysicsQueriesTest, OverlapsListEachColliderOnceNearestFirst) {
    // A compound of three colliders at 1, 2 and 3 from the centre.
    GameObject* tower = GameObject::Create("Tower");
    Body(tower);
    // The parts are created farthest first, so a result in creation order would fail the
    // nearest-first check. Part i is centred at 0.5 + i, which puts its near face at distance i.
    for (int i = 3; i >= 1; --i) {
        GameObject* part = Box("Part" + std::to_string(i), {0.5f + static_cast<float>(i), 0, 0});
        part->transform()->SetParent(tower->transform());
    }
    GameObject* far = Ball("Far", {0, 0, 30});
    far->SetLayer(4);
    std::vector<ObjectRef<Collider>> found = Physics::OverlapSphere({0, 0, 0}, 3.5f);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->gameObject()->name(), "Part1");
    EXPECT_EQ(found[1]->gameObject()->name(), "Part2");
    EXPECT_EQ(found[2]->gameObject()->name(), "Part3");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.5f).size(), 2u);
    // Ties go by creation order.
    Ball("Left", {-3, 0, 50});
    Ball("Right", {3, 0, 50});
    found = Physics::OverlapSphere({0, 0, 50}, 3);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject()->name(), "Left");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 30}, 1, 1u << 0).size(), 0u) << "masked out";
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 30}, 1, 1u << 4));
    // Handles: an entry destroyed after the query reads as gone.
    found = Physics::OverlapSphere({0, 0, 0}, 3.5f);
    // Destroying the object behind the first entry must empty that handle and leave the second one
    // usable.
    Object::DestroyImmediate(found[0]->gameObject());
    EXPECT_FALSE(found[0]);
    EXPECT_TRUE(found[1]);
}

TEST_F(PhysicsQueriesTest, ClosestPointsBoundsAndTheCarsLookAhead) {
    GameObject* crate = Box("Crate", {0, 0, 0}, {2, 2, 2});
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_EQ(box->ClosestPoint({5, 0.5f, 0}), glm::vec3(1, 0.5f, 0)) << "outside: on the surface";
    EXPECT_EQ(box->ClosestPoint({0.3f, -0.2f, 0.9f}), glm::vec3(0.3f, -0.2f, 0.9f)) << "inside: the point itself";
    crate->transform()->SetLocalScale({2, 1, 1});
    EXPECT_NEAR(box->ClosestPoint({5, 0, 0}).x, 2, 1e-5f) << "lossy scale applied";
    // Extents are half sizes: a width of 2 scaled by 2 gives 4, hence 2 on x, while y keeps 1.
    EXPECT_NEAR(box->bounds().extents.x, 2, 1e-4f);
    EXPECT_NEAR(box->bounds().extents.y, 1, 1e-4f);

    GameObject* pill = GameObject::Create("Pill");
    pill->transform()->SetPosition({0, 10, 0});
    // The capsule keeps its default shape, and the checks below rely on it: upright, reaching 1
    // above its centre, with radius 0.5.
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    EXPECT_NEAR(glm::length(capsule->ClosestPoint({0, 15, 0}) - glm::vec3(0, 11, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(capsule->ClosestPoint({3, 10, 0}) - glm::vec3(0.5f, 10, 0)), 0, 1e-5f);

    // Nose at (0, 0, 20) facing +x: capsule from 0.2 to 3 ahead, radius 0.2.
    const glm::vec3 nose(0, 0, 20), right(1, 0, 0);
    // The far end at 3.0 plus the radius 0.2 reaches 3.2 ahead. A near face at 3.1 is therefore
    // seen and one at 3.3 is not.
    auto lookAhead = [&] { return Physics::CheckCapsule(nose + 0.2f * right, nose + 3.0f * right, 0.2f); };
    GameObject* other = Box("OtherCar", {3.1f + 0.5f, 0, 20});
    EXPECT_TRUE(lookAhead()) << "near face 3.1 ahead";
    other->transform()->SetPosition({3.3f + 0.5f, 0, 20});
    EXPECT_FALSE(lookAhead()) << "near face 3.3 ahead";
    // And against a triangle surface.
    MeshCube("Chunk", {3.1f + 0.5f, 0, 40});
    EXPECT_TRUE(Physics::CheckCapsule({0.2f, 0, 40}, {3, 0, 40}, 0.2f));
}

TEST_F(PhysicsQueriesTest, BadMeshesAreRefusedAndTheOldTrianglesKept) {
    GameObject* chunk = MeshCube("Chunk", {0, 0, 0});
    auto* mesh = chunk->GetComponent<MeshCollider>();
    // Each attempt starts from a fresh copy of the good mesh, so it carries one defect only: an
    // index count of 37 that is no multiple of three, an index past the 8 vertices, then a
    // coordinate that is not a number.
    CollisionMesh bad = mesh->mesh();
    bad.triangles.push_back(0);
    EXPECT_FALSE(mesh->SetMesh(bad));
    bad = mesh->mesh();
    bad.triangles[4] = 99;
    EXPECT_FALSE(mesh->SetMesh(bad));
    bad = mesh->mesh();
    bad.vertices[0].x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(mesh->SetMesh(bad));
    EXPECT_EQ(mesh->mesh().triangleCount(), 12);
    // The ray shows that the collision shape still works after the refusals, not only that the
    // stored triangle list is intact.
    EXPECT_TRUE(Physics::Raycast(Ray({-5, 0, 0}, {1, 0, 0})));
}

} // namespace
} // namespace Physics3DTest
