/*
 * Probes a 2D physics world with points, rays and circles and checks which colliders answer, in
 * what order, and which object each hit names. Every test starts from the world that the fixture
 * resets, builds its colliders, then queries straight away. Apart from one test that runs paused
 * frames, nothing steps the world, so a query itself has to take in new colliders, moves and scale
 * changes. The later tests cover refused shape settings and components built from JSON templates.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/CapsuleCollider2D.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/PolygonCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Resources/TemplateReader.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/Engine/Physics2D/Physics2DFixture.h"

using namespace Engine;

namespace {

using PS = PhysicsScenes;

class Physics2DQueries : public Physics2DFixture {};

// A water drop of radius 0.05 at the origin, probed the ways the life box probes.
TEST_F(Physics2DQueries, ProbesAroundOneDrop) {
    GameObject* drop = PS::Circle({0, 0}, 0.05f, PS::kLiquid);
    struct Case {
        const char* what;
        glm::vec2 origin, direction;
        float distance;
        uint32_t mask;
        bool point;  // OverlapPoint instead of a ray
        // Empty means a miss is expected. Otherwise it is the hit distance, which the ray cases
        // compare; the point cases look only at whether there is a hit.
        std::optional<float> hitAt;
    };
    // The drop's edge is at x = -0.05, so a ray from x = -1 meets it after 0.95, and one of length
    // 0.9 ends at x = -0.1, still short of it. The zero probe at x = 0.2 has a distance of 0.6
    // that would span the gap, yet it must miss, because without a direction the distance counts
    // for nothing.
    const Case cases[] = {
        {"a point inside, on the water mask", {0.01f, 0}, {0, 0}, 0, PS::kMaskWater, true, 0.0f},
        {"the same on the solid mask", {0.01f, 0}, {0, 0}, 0, PS::kMaskSolid, true, std::nullopt},
        {"a short ray from inside (the free-cell probe)", {0, 0}, {1, 0}, 0.0001f, PS::kMaskElement, false, 0.0f},
        {"a zero direction is a point probe", {0, 0}, {0, 0}, 0.6f, PS::kMaskWater, false, 0.0f},
        {"a zero length is a point probe", {0.02f, 0.02f}, {0, 1}, 0, PS::kMaskWater, false, 0.0f},
        {"a zero probe beside the drop", {0.2f, 0}, {0, 0}, 0.6f, PS::kMaskWater, false, std::nullopt},
        {"a ray from outside", {-1, 0}, {1, 0}, 2, Physics2D::kDefaultRaycastLayers, false, 0.95f},
        {"the ray an inch short", {-1, 0}, {1, 0}, 0.9f, Physics2D::kDefaultRaycastLayers, false, std::nullopt},
        {"a long direction is normalised", {-1, 0}, {10, 0}, 2, Physics2D::kDefaultRaycastLayers, false, 0.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.point) {
            // A point overlap returns a collider reference without a distance, so presence and
            // owner are all there is to compare.
            Collider2DRef hit = Physics2D::OverlapPoint(c.origin, c.mask);
            EXPECT_EQ(static_cast<bool>(hit), c.hitAt.has_value());
            if (hit) {
                EXPECT_EQ(hit.gameObject(), drop);
            }
            continue;
        }
        const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
        // This has to be an assertion that ends the test: after it, a hit implies that hitAt holds
        // a value, and the lines below dereference it.
        ASSERT_EQ(static_cast<bool>(hit), c.hitAt.has_value());
        if (!hit) continue;
        EXPECT_EQ(hit.gameObject(), drop);
        EXPECT_NEAR(hit.distance, *c.hitAt, 1e-4f);
        // A ray that starts inside a collider reports distance 0, its own origin as the point, and
        // a normal facing back along the ray: direction (1, 0) gives normal x = -1. Point probes
        // are kept out, since they have no direction to turn round, and a zero vector would divide
        // by zero here.
        if (*c.hitAt == 0 && (c.direction.x != 0 || c.direction.y != 0) && c.distance > 0) {
            EXPECT_EQ(hit.point, c.origin);
            EXPECT_NEAR(hit.normal.x, -c.direction.x / std::hypot(c.direction.x, c.direction.y), 1e-6f);
        }
    }
    // With no mask given the default layers apply. The ray enters at the drop's left edge, and the
    // normal there points back towards the origin of the ray.
    const RaycastHit2D outside = Physics2D::Raycast({-1, 0}, {1, 0}, 2);
    EXPECT_NEAR(outside.point.x, -0.05f, 1e-4f);
    EXPECT_NEAR(outside.normal.x, -1, 1e-4f);
}

// The objects are made in an order that differs from their distance, so a list in order of
// creation would fail. Measured from the centre of the query, first is 0.1 away, stone 0.15,
// second 0.2 and the capsule about 0.27.
TEST_F(Physics2DQueries, OverlapListsNearestFirstOnceEachAndHonoursTheMask) {
    // Its nearest edge is at 0.4 - 0.05 = 0.35, outside the query radius of 0.3, so it must appear
    // in neither list.
    GameObject* far = PS::Circle({0.4f, 0}, 0.05f, PS::kLiquid);
    GameObject* second = PS::Circle({0, 0.2f}, 0.05f, PS::kLiquid);
    GameObject* first = PS::Circle({-0.1f, 0}, 0.05f, PS::kLiquid);
    GameObject* stone = PS::Circle({0, -0.15f}, 0.05f, PS::kSolid);
    // A capsule lists once although it is three pieces.
    GameObject* capsule = GameObject::Create("capsule");
    capsule->SetLayer(PS::kLiquid);
    capsule->transform()->SetPosition({0.25f, 0.1f, 0});
    capsule->AddComponent<CapsuleCollider2D>()->SetSize({0.04f, 0.2f});
    (void)far;
    // The water mask leaves out the stone, although it lies well within the circle.
    const auto water = Physics2D::OverlapCircleAll({0, 0}, 0.3f, PS::kMaskWater);
    std::vector<GameObject*> got;
    for (const auto& h : water) got.push_back(h.gameObject());
    EXPECT_EQ(got, (std::vector<GameObject*>{first, second, capsule}));

    // The element mask takes in liquid and solid alike: the same three plus the stone, which slots
    // in second by its distance.
    const auto all = Physics2D::OverlapCircleAll({0, 0}, 0.3f, PS::kMaskElement);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].gameObject(), first);
    EXPECT_EQ(all[1].gameObject(), stone);

    // Equal distances: the older collider first.
    GameObject* older = PS::Circle({1, 1}, 0.05f, PS::kLiquid);
    GameObject* younger = PS::Circle({1, 1}, 0.05f, PS::kLiquid);
    // Both circles share one centre, so distance cannot separate them and age has to decide. The
    // single-result OverlapPoint below must settle the tie the same way.
    const auto tie = Physics2D::OverlapCircleAll({1, 1}, 0.01f, PS::kMaskWater);
    ASSERT_EQ(tie.size(), 2u);
    EXPECT_EQ(tie[0].gameObject(), older);
    EXPECT_EQ(tie[1].gameObject(), younger);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}, PS::kMaskWater).gameObject(), older);
}

// The bomb and the eraser despawn while walking their results: what left is skipped, also
// when the pool hands it out again at once.
TEST_F(Physics2DQueries, ResultsSkipWhatLeftWhileWalking) {
    GameObject* a = PS::Circle({0, 0}, 0.05f, PS::kLiquid);
    GameObject* b = PS::Circle({0.1f, 0}, 0.05f, PS::kLiquid);
    GameObject* c = PS::Circle({0.2f, 0}, 0.05f, PS::kLiquid);
    // The list is taken once, while all three are active. The checks below read these old results
    // again after the objects have changed.
    const auto hits = Physics2D::OverlapCircleAll({0, 0}, 0.5f, PS::kMaskWater);
    ASSERT_EQ(hits.size(), 3u);
    b->SetActive(false);
    c->SetActive(false);
    c->SetActive(true);  // reused by a pool
    EXPECT_EQ(hits[0].gameObject(), a);
    // The hit on c stays empty although c is active again: a result belongs to the collider's stay
    // in the world at the time of the query, and coming back does not revive it.
    EXPECT_FALSE(hits[1]);
    EXPECT_FALSE(hits[2]);
    Object::DestroyImmediate(a);
    EXPECT_FALSE(hits[0]);
    // After the destroy the reference answers null, so a loop over old results can test it without
    // touching a dead object.
    EXPECT_EQ(hits[0].gameObject(), nullptr);
}

// Code that moves an object is seen by the next query, also while the game is paused.
TEST_F(Physics2DQueries, TransformWritesReachProbesWithoutAStep) {
    // At time scale 0 the frames run by Step add no game time, so the moves must reach the queries
    // without any simulation.
    Time::SetTimeScale(0);
    GameObject* drop = PS::Circle({0, 0}, 0.05f, PS::kLiquid);
    GameObject* wall = PS::StaticBox({0, -1}, {1, 0.1f}, PS::kSolid);
    EXPECT_TRUE(Physics2D::OverlapPoint({0, 0}, PS::kMaskWater));
    // The z of 5 plays no part in 2D: the probe at (2, 2) still finds the drop.
    drop->transform()->SetPosition({2, 2, 5});
    wall->transform()->SetPosition({-2, 0, 0});
    Step(3);
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}, PS::kMaskWater));
    EXPECT_TRUE(Physics2D::OverlapPoint({2, 2}, PS::kMaskWater));
    EXPECT_TRUE(Physics2D::OverlapPoint({-2, 0}, PS::kMaskSolid));
    EXPECT_FALSE(Physics2D::OverlapPoint({0, -1}, PS::kMaskSolid));
    // A parent's move carries the child's collider.
    GameObject* parent = GameObject::Create("parent");
    PS::StaticBox({0, 0}, {0.1f, 0.1f}, PS::kSolid, parent->transform());
    // The wall was moved away to x = -2 above, so this hit can come only from the child box.
    EXPECT_TRUE(Physics2D::OverlapPoint({0, 0}, PS::kMaskSolid));
    parent->transform()->SetPosition({5, 0, 0});
    EXPECT_TRUE(Physics2D::OverlapPoint({5, 0}, PS::kMaskSolid));
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}, PS::kMaskSolid));
}

// A body with two child boxes 1 apart (a liana and its tiles): both are part of the body, the
// hits name the tile and the body's object; mirrored, the tiles are on the other side.
TEST_F(Physics2DQueries, ChildCollidersJoinTheBodyAndFollowItsMirror) {
    GameObject* root = GameObject::Create("liana");
    root->SetTag("liana");
    root->SetLayer(PS::kSolid);
    // The body sits on the root, which has no collider of its own; the tiles below are its shapes.
    root->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* tiles[2];
    for (int i = 0; i < 2; ++i) {
        tiles[i] = GameObject::Create("tile", root->transform());
        tiles[i]->SetTag("wood");
        tiles[i]->SetLayer(PS::kSolid);
        tiles[i]->transform()->SetLocalPosition({1.0f + i, 0, 0});
        tiles[i]->AddComponent<BoxCollider2D>()->SetSize({0.1f, 0.1f});
    }
    for (int i = 0; i < 2; ++i) {
        const Collider2DRef hit = Physics2D::OverlapPoint({1.0f + i, 0.02f}, PS::kMaskSolid);
        ASSERT_TRUE(hit);
        // The arrow reaches the collider itself, whose object is the tile. The dot asks the hit,
        // which names the object of the attached body, here the root.
        EXPECT_EQ(hit->gameObject(), tiles[i]);
        EXPECT_EQ(hit->gameObject()->tag(), "wood");
        EXPECT_EQ(hit.gameObject(), root);
        EXPECT_EQ(hit.attachedRigidbody(), root->GetComponent<Rigidbody2D>());
    }
    // Mirroring x takes the tiles from 1 and 2 to -1 and -2, so x = 1 is empty and x = -2 finds
    // the second tile.
    root->transform()->SetLocalScale({-1, 1, 1});
    EXPECT_FALSE(Physics2D::OverlapPoint({1, 0}, PS::kMaskSolid));
    EXPECT_EQ(Physics2D::OverlapPoint({-2, 0}, PS::kMaskSolid)->gameObject(), tiles[1]);
    // A tile moved by code (a new tip), and a tile taken out.
    tiles[0]->transform()->SetLocalPosition({0, 1, 0});
    // The tile's local x is now 0, which the mirror leaves in place, so the world point is (0, 1).
    EXPECT_TRUE(Physics2D::OverlapPoint({0, 1}, PS::kMaskSolid));
    tiles[1]->SetActive(false);
    EXPECT_FALSE(Physics2D::OverlapPoint({-2, 0}, PS::kMaskSolid));
}

// Negative scale on every shape: sizes from the magnitude, offsets and points mirrored.
TEST_F(Physics2DQueries, MirroredShapesKeepTheirSize) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*add)(GameObject*);
        glm::vec2 inside, outside;  // in the unmirrored object's space
    };
    // The points lie close to the outlines, so a wrong size or offset shows. The box spans y 0.05
    // to 0.15: (0.38, 0.12) is inside, while (0.3, -0.1) would be hit if its y offset were
    // flipped. The polygon's slanted side is x + y = 0.5, so (0.25, 0.05) is inside and (0.45,
    // 0.2) is not.
    const Case cases[] = {
        {"circle", [](GameObject* g) { auto* c = g->AddComponent<CircleCollider2D>(); c->SetRadius(0.1f); c->SetOffset({0.3f, 0}); },
         {0.35f, 0}, {-0.05f, 0}},
        {"box", [](GameObject* g) { auto* b = g->AddComponent<BoxCollider2D>(); b->SetSize({0.2f, 0.1f}); b->SetOffset({0.3f, 0.1f}); },
         {0.38f, 0.12f}, {0.3f, -0.1f}},
        {"capsule", [](GameObject* g) { auto* c = g->AddComponent<CapsuleCollider2D>(); c->SetSize({0.1f, 0.4f}); c->SetOffset({0.3f, 0}); },
         {0.3f, 0.17f}, {0.3f, 0.3f}},
        {"polygon", [](GameObject* g) { g->AddComponent<PolygonCollider2D>()->SetPoints({{0.2f, 0}, {0.5f, 0}, {0.2f, 0.3f}}); },
         {0.25f, 0.05f}, {0.45f, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds around the origin and queries all layers, so the previous shape has to
        // be gone first.
        Runtime::Get().Reset();
        GameObject* go = GameObject::Create(c.what);
        go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        c.add(go);
        EXPECT_TRUE(Physics2D::OverlapPoint(c.inside, Physics2D::kAllLayers));
        EXPECT_FALSE(Physics2D::OverlapPoint(c.outside, Physics2D::kAllLayers));
        go->transform()->SetLocalScale({-1, 1, 1});
        EXPECT_TRUE(Physics2D::OverlapPoint({-c.inside.x, c.inside.y}, Physics2D::kAllLayers));
        // The old place must be empty too, or the shape would be there twice or not mirrored at
        // all.
        EXPECT_FALSE(Physics2D::OverlapPoint(c.inside, Physics2D::kAllLayers));
        EXPECT_FALSE(Physics2D::OverlapPoint({-c.outside.x, c.outside.y}, Physics2D::kAllLayers));
        // Both axes flip and double: the circle's centre goes from (0.3, 0) to (-0.6, 0) with
        // radius 0.2, and the inside point from (0.35, 0) to (-0.7, 0).
        go->transform()->SetLocalScale({-2, -2, 1});
        EXPECT_TRUE(Physics2D::OverlapPoint(-2.0f * c.inside, Physics2D::kAllLayers));
    }
}

// A refused value leaves the former one in force, so the component keeps working with its last
// good setting.
TEST_F(Physics2DQueries, BadShapesAreRefusedWithAMessage) {
    LogCapture log;
    GameObject* go = GameObject::Create("poly");
    auto* poly = go->AddComponent<PolygonCollider2D>();
    const std::vector<glm::vec2> nine(9, glm::vec2(0, 0));
    EXPECT_FALSE(poly->SetPoints(nine));
    // The four points are the outline the collider had before the call, and the probe below shows
    // that it still collides.
    EXPECT_EQ(poly->points().size(), 4u);
    EXPECT_TRUE(log.Contains("at most 8 points"));
    EXPECT_TRUE(Physics2D::OverlapPoint({0.1f, 0.1f}));
    // A flat outline cannot collide: left out with one warning, no assertion inside the engine.
    EXPECT_TRUE(poly->SetPoints({{0, 0}, {1, 0}, {2, 0}}));
    // SetPoints accepted the three points, but they lie on one line, so the former outline is gone
    // and nothing takes its place.
    EXPECT_FALSE(Physics2D::OverlapPoint({0.1f, 0.1f}));
    EXPECT_TRUE(log.Contains("left out"));
    auto* circle = GameObject::Create("c")->AddComponent<CircleCollider2D>();
    circle->SetRadius(-1);
    EXPECT_EQ(circle->radius(), 0.5f);
    auto* rb = circle->gameObject()->AddComponent<Rigidbody2D>();
    rb->SetMass(0);
    EXPECT_EQ(rb->mass(), 1.0f);
    // The origin lies inside the circle of radius 0.5, so a direction of NaN treated like a zero
    // one would hit. It has to miss instead.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {NAN, 0}, 1));
}

} // namespace

namespace {

// The components by their template names; a copy of a template carries the settings.
TEST_F(Physics2DQueries, TemplatesNameTheComponentsAndCopiesKeepTheirSettings) {
    // The template refers to components by type name, so the names are registered before parsing.
    Physics2D::RegisterComponentTypes();
    const auto parsed = TemplateReader::Parse(R"({
        "name": "bird", "layer": 9,
        "components": [
            { "type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2, "gravityScale": 0, "freezeRotation": true },
            { "type": "CapsuleCollider2D", "size": [0.3, 0.1], "direction": "Horizontal", "offset": [0, 0.05] }
        ],
        "children": [ { "name": "beak", "position": [0.2, 0, 0],
                        "components": [ { "type": "PolygonCollider2D", "points": [[0, 0], [0.1, 0], [0, 0.1]], "isTrigger": true } ] } ]
    })", "bird.json");
    ASSERT_TRUE(parsed.root) << parsed.error;
    // The parsed result keeps owning the template; bird is a separate copy, and the queries below
    // must find the copy.
    GameObject* bird = Object::Instantiate(parsed.root.get());
    auto* rb = bird->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->mass(), 2.0f);
    EXPECT_EQ(rb->gravityScale(), 0.0f);
    EXPECT_TRUE(rb->freezeRotation());
    auto* capsule = bird->GetComponent<CapsuleCollider2D>();
    EXPECT_EQ(capsule->direction(), CapsuleDirection2D::Horizontal);
    EXPECT_EQ(capsule->offset(), glm::vec2(0, 0.05f));
    EXPECT_EQ(bird->layer(), PS::kLiquid);
    EXPECT_FALSE(Physics2D::OverlapPoint({0.0f, 0.14f}, Physics2D::kAllLayers)) << "lies along x";
    // The capsule is 0.3 long and centred at (0, 0.05), so along x it reaches 0.15 and covers
    // 0.12.
    EXPECT_TRUE(Physics2D::OverlapPoint({0.12f, 0.05f}, PS::kMaskWater));
    // In the beak's own space this is (0.01, 0.01), inside its triangle, and it lies past the
    // capsule's end at x = 0.15, so no other collider can answer.
    const Collider2DRef beak = Physics2D::OverlapPoint({0.21f, 0.01f});
    ASSERT_TRUE(beak);
    EXPECT_TRUE(beak->isTrigger());
    EXPECT_EQ(beak.gameObject(), bird);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics2D::OverlapPoint({0.21f, 0.01f}));
    // The switch is global to Physics2D, so it is turned back on for whatever runs next.
    Physics2D::SetQueriesHitTriggers(true);

    const auto bad = TemplateReader::Parse(R"({ "components": [ { "type": "Rigidbody2D", "bodyType": "Floating" } ] })", "bad.json");
    // An unknown enum value fails the whole parse: there is no root, and the error names the
    // field.
    EXPECT_FALSE(bad.root);
    EXPECT_NE(bad.error.find("bodyType"), std::string::npos) << bad.error;
}

} // namespace
