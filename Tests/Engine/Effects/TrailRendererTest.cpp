/*
 * Moves an object by hand, steps the clock and checks the points its trail keeps and the ribbon
 * built from them. The first test covers the spacing, ageing and clearing of points, the second
 * how width and alpha change with age.
 */
#include <glm/geometric.hpp>
#include <vector>

#include "Engine/Effects/TrailRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/Engine/Effects/EffectsFixture.h"

namespace {

using Engine::GameObject;
using Engine::TrailRenderer;

class TrailRendererTest : public EngineTest::EffectsFixture {};

TEST_F(TrailRendererTest, PointsAgeOutAndClearEmptiesThem) {
    GameObject* go = GameObject::Create("Comet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    // At this speed a point falls about every 0.1 s, so a trail of 0.5 s holds about five, the
    // oldest near x 0.5.
    for (int i = 0; i < 100; ++i) {  // 1 unit per second for 1 s
        go->transform()->SetPosition({0.01f * static_cast<float>(i), 0, 0});
        Run(0.01);
    }
    const int n = trail->positionCount();
    EXPECT_GE(n, 4);
    EXPECT_LE(n, 7) << "only the last half second";
    EXPECT_GT(trail->point(0).position.x, 0.4f);
    for (int i = 1; i < n; ++i) {
        EXPECT_GE(glm::length(trail->point(i).position - trail->point(i - 1).position), 0.1f - 1e-5f);
    }
    std::vector<Engine::SpriteVertex> quads;
    EXPECT_EQ(trail->BuildStrip({0, 0, -1}, quads), n);  // the live head adds one segment
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    // Without movement one point remains, and one point makes no segment.
    Run(0.6);  // standing still
    EXPECT_EQ(trail->positionCount(), 1);
    EXPECT_EQ(trail->BuildStrip({0, 0, -1}, quads), 0);
}

TEST_F(TrailRendererTest, WidthAndColourRunFromHeadToTail) {
    GameObject* go = GameObject::Create("Comet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 1;
    trail->widthCurve = Engine::AnimationCurve::Linear(0, 1, 1, 0);
    trail->colorGradient = Engine::Gradient::Fade(Engine::Color::white(), Engine::Color::clear());
    // Lays the first point at the origin before the jump, giving the segment a tail end that is
    // half aged after 0.5 s.
    Run(0.01);
    go->transform()->SetPosition({1, 0, 0});
    Run(0.5);
    std::vector<Engine::SpriteVertex> q;
    ASSERT_EQ(trail->BuildStrip({0, 0, -1}, q), 1);
    // Oldest end (half its time gone) at width 0.5 and half alpha; the ribbon spans y.
    EXPECT_NEAR(glm::length(q[3].position - q[0].position), 0.5f, 0.02f);
    EXPECT_NEAR(q[0].color.a, 128, 4);
    EXPECT_NEAR(std::abs(q[3].position.y - q[0].position.y), 0.5f, 0.02f);
}

} // namespace
