/*
 * Checks when the lightning component draws bolts, where their points run and how the strips built
 * from them join. The fixture hangs the bolt on a ship, with the source as the ship's child and
 * the destination on its own. The timing tests step the virtual clock and compare the running
 * count of bolts drawn, which does not fall when a bolt expires. The shape test calls DrawBolt
 * directly and reads the points of the last bolt before any frame runs.
 */
#include <glm/geometric.hpp>
#include <vector>

#include "Engine/Effects/LightningBoltPrefabScript.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/Engine/Effects/EffectsFixture.h"

namespace {

using Engine::GameObject;
using Engine::LightningBoltPrefabScript;

class LightningBoltTest : public EngineTest::EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        GameObject* ship = GameObject::Create("Ship");
        from = GameObject::Create("Source", ship->transform());
        to = GameObject::Create("Destination");
        bolt = ship->AddComponent<LightningBoltPrefabScript>();
        bolt->source = from;
        bolt->destination = to;
        // Shorter than the 0.03 s between repeats, so a bolt is gone before the next one comes.
        bolt->duration = 0.02f;
    }
    GameObject *from = nullptr, *to = nullptr;
    LightningBoltPrefabScript* bolt = nullptr;
};

TEST_F(LightningBoltTest, TheRepeatDrawsEveryThreeHundredthsAndANewCallReplacesIt) {
    bolt->ActiveLightningInTime(0.1f, {0, 0, 0}, {0, 10, 0});
    EXPECT_EQ(bolt->boltsDrawn(), 1) << "the first at once";
    // Bolts fall due at 0, 0.03, 0.06 and 0.09 s, and the next at 0.12 is past the 0.1 s window.
    // The marks lie between those times, so frame rounding cannot shift a count.
    const double marks[] = {0.025, 0.055, 0.085, 0.2};
    const int expected[] = {1, 2, 3, 4};
    double t = 0;
    for (int i = 0; i < 4; ++i) {
        // Run takes a span, not a point in time, so the time already passed is taken off: 0.055 -
        // 0.025 is six frames of 0.005.
        Run(marks[i] - t, 0.005);
        t = marks[i];
        EXPECT_EQ(bolt->boltsDrawn(), expected[i]) << "at " << t;
    }
    // Two calls in a row: the second ends the first, so there are 4 bolts, never 8.
    bolt->ActiveLightningInTime(0.1f, {0, 0, 0}, {0, 10, 0});
    // Ends before the first repeat at 0.03 s, so the call about to be replaced has drawn one bolt.
    Run(0.01, 0.005);
    bolt->ActiveLightningInTime(0.1f, {0, 0, 0}, {5, 10, 0});
    Run(0.3, 0.005);
    EXPECT_EQ(bolt->boltsDrawn(), 4 + 1 + 4);
}

TEST_F(LightningBoltTest, AStrikeEndsAtItsPointAndStopsAfterItsTime) {
    from->transform()->SetPosition({0, 20, 0});
    const glm::vec3 p{3, -4, 1};
    bolt->TurnOnLighting(0.3f, p);
    EXPECT_FLOAT_EQ(bolt->timeActiveLighting, 0.3f);
    EXPECT_EQ(to->transform()->position(), p) << "the destination is moved to the strike";
    int drawn = 0;
    for (int frame = 0; frame < 60; ++frame) {  // 0.3 s
        // The points are checked in the very pass that sees a new bolt, because a few frames later
        // it has expired and the active count may be zero.
        if (bolt->boltsDrawn() > drawn) {
            drawn = bolt->boltsDrawn();
            ASSERT_GE(bolt->activeBoltCount(), 1);
            const auto pts = bolt->lastBoltPoints();
            ASSERT_FALSE(pts.empty());
            EXPECT_EQ(pts.back(), p);
            EXPECT_EQ(pts.front(), from->transform()->position());
        }
        Run(0.005, 0.005);
    }
    // Bolts at 0, 0.03 and so on up to 0.27 s make ten; one at 0.3 would be the eleventh.
    EXPECT_EQ(bolt->boltsDrawn(), 10);
    Run(0.2, 0.005);
    EXPECT_EQ(bolt->boltsDrawn(), 10) << "no endless beam";
    EXPECT_EQ(bolt->activeBoltCount(), 0);
}

TEST_F(LightningBoltTest, AStripRunsFromStartToEndWithinTheChaosBound) {
    struct Case {
        int generations;
        float chaos;
        glm::vec3 start, end;
    };
    // The last case has equal ends, so its length is zero and its points may not stray from the
    // start by more than the rounding slack.
    const Case cases[] = {{6, 0.15f, {0, 0, 0}, {0, 10, 0}}, {8, 0.5f, {1, 2, 3}, {-4, 7, 9}}, {1, 1, {0, 0, 0}, {2, 0, 0}},
                          {3, 0.2f, {5, 5, 5}, {5, 5, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generations);
        bolt->generations = c.generations;
        bolt->chaosFactor = c.chaos;
        for (int rep = 0; rep < 20; ++rep) {
            bolt->DrawBolt(c.start, c.end);
            const auto pts = bolt->lastBoltPoints();
            // Each generation doubles the segments, and n segments have n + 1 points: 6
            // generations give 64 segments and 65 points.
            ASSERT_EQ(pts.size(), static_cast<size_t>((1 << c.generations) + 1));
            EXPECT_EQ(pts.front(), c.start);
            EXPECT_EQ(pts.back(), c.end);
            const float length = glm::length(c.end - c.start);
            const glm::vec3 dir = length > 0 ? (c.end - c.start) / length : glm::vec3(0);
            for (const glm::vec3& q : pts) {
                const glm::vec3 off = q - c.start;
                // Distance from the straight line, found by taking away the part along it. For a
                // line up y, an offset of (1, 5, 0) leaves (1, 0, 0), so 1 against a bound of 0.15
                // * 10 = 1.5.
                const float away = glm::length(off - dir * glm::dot(off, dir));
                EXPECT_LE(away, c.chaos * length + 1e-4f);
            }
        }
        // One unbroken ribbon per strip: each quad starts on the edge where the one before ends.
        bolt->duration = 10;
        bolt->gameObject()->SetActive(false);  // drops the earlier bolts
        bolt->gameObject()->SetActive(true);
        bolt->DrawBolt(c.start, c.end);
        std::vector<Engine::SpriteVertex> quads;
        const int segments = 1 << c.generations;
        ASSERT_EQ(bolt->BuildStrips({0, 0, -1}, quads), 2 * segments);  // glow and core
        for (int q = 0; q + 1 < 2 * segments; ++q) {
            // The last quad of the glow has no successor in its own strip; the next quad begins
            // the core.
            if (q % segments == segments - 1) continue;
            // Corners 1 and 2 form the far edge of a quad and must meet corners 0 and 3 of the
            // next, at 4q + 4 and 4q + 7.
            EXPECT_EQ(quads[static_cast<size_t>(4 * q + 1)].position, quads[static_cast<size_t>(4 * q + 4)].position);
            EXPECT_EQ(quads[static_cast<size_t>(4 * q + 2)].position, quads[static_cast<size_t>(4 * q + 7)].position);
        }
        bolt->duration = 0.02f;
    }
}

TEST_F(LightningBoltTest, TheAutomaticIntervalFiresOnItsOwnAndDeactivationHidesBolts) {
    bolt->autoInterval = 0.1f;
    to->transform()->SetPosition({0, -5, 0});
    // Fires at 0.1, 0.2, 0.3, 0.4 and 0.5 s; stopping halfway to the next keeps the count clear of
    // rounding.
    Run(0.55, 0.01);
    EXPECT_EQ(bolt->boltsDrawn(), 5);
    // With a second to live, the bolt can vanish below through the deactivation alone.
    bolt->duration = 1;
    bolt->Trigger();
    EXPECT_GE(bolt->activeBoltCount(), 1);
    bolt->gameObject()->SetActive(false);
    EXPECT_EQ(bolt->activeBoltCount(), 0);
}

} // namespace
