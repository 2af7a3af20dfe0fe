/*
 * Checks how single elements react when they meet and how they end: water, fire, gunpowder, acid,
 * vapor, sparks and thunder. Elements are put close together and a few frames are run, so the
 * contacts come from the physics world. The counters of dots and sparks are shared state on the
 * manager; tests overwrite them after spawning to reach a limit without filling the box. Pooled
 * objects are deactivated, so activeSelf tells whether an element was used up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine/Core/Time.h"
#include "Engine/Render/SpriteRenderer.h"
#include "MainGame/Scripts/DotElement/FireElement.h"
#include "MainGame/Scripts/DotElement/SparkElement.h"
#include "MainGame/Scripts/DotElement/VaporElement.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "Tests/MainGame/LifeBox/LifeBoxFixture.h"

namespace {

using D = DotElementType;
// No rotation: glm takes w first.
const glm::quat kId{1, 0, 0, 0};

class LifeBoxMatterTest : public LifeBoxFixture {
protected:
    Engine::GameObject* Put(D kind, glm::vec2 at) { return mgr->SpawnElement(kind, at, kId, true); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
};

TEST_F(LifeBoxMatterTest, WaterMeetingFireTurnsToVaporWhileThereIsRoom) {
    // The reaction takes one off the count and vapor adds one. From 750 that gives 749 and back to
    // 750; from 751 it gives 750, which leaves no room, so no vapor comes. The totals agree, and
    // only the search for vapor tells the cases apart.
    for (int counted : {750, 751}) {
        mgr->ClearAll();
        Engine::GameObject* water = Put(D::Water, {0, 0});
        Engine::GameObject* fire = Put(D::Fire, {0.06f, 0});
        ASSERT_TRUE(water && fire);
        mgr->cnt_dot_element = counted;
        Frames(3);
        EXPECT_FALSE(water->activeSelf());
        EXPECT_FALSE(fire->activeSelf());
        EXPECT_EQ(mgr->cnt_dot_element, 750) << "with " << counted << " counted";
        const bool vapor = std::any_of(mgr->transform()->children().begin(), mgr->transform()->children().end(),
                                       [](Engine::Transform* t) { return t->gameObject()->activeSelf() && t->GetComponent<VaporElement>(); });
        EXPECT_EQ(vapor, counted == 750);
    }
}

TEST_F(LifeBoxMatterTest, GunpowderBurstsIntoAFanOfSparks) {
    auto spark = StandIn(D::Spark, "spark", 0.01f);
    UseTemplate(D::Spark, spark);
    struct Case {
        int live;
        int made;
    };
    // More live sparks make a smaller burst, down to three, and 100 live ones stop it entirely.
    // The limit is checked before the burst, so 99 live sparks still get three more and the count
    // reaches 102.
    const Case cases[] = {{0, 12}, {10, 11}, {95, 3}, {99, 3}, {100, 0}};
    for (const Case& c : cases) {
        mgr->ClearAll();
        Engine::GameObject* powder = Put(D::GunPowder, {0, 0});
        Engine::GameObject* fire = Put(D::Fire, {0.06f, 0});
        mgr->cnt_spark_element = c.live;
        Frames(3);
        EXPECT_FALSE(powder->activeSelf());
        EXPECT_FALSE(fire->activeSelf()) << "fire that lights gunpowder is used up";
        const auto sparks = Engine::GameObject::FindGameObjectsWithTag("spark");
        EXPECT_EQ(int(sparks.size()), c.made) << c.live << " live";
        EXPECT_EQ(mgr->cnt_spark_element, c.live + c.made);
        if (c.made == 3) {
            std::vector<int> angles;
            // Brings angles into 0 to 359 before sorting, so -120 becomes 240; three sparks share
            // the circle in steps of 120.
            for (auto* s : sparks) angles.push_back((int(std::lround(s->transform()->eulerAngles().z)) % 360 + 360) % 360);
            std::sort(angles.begin(), angles.end());
            EXPECT_EQ(angles, (std::vector<int>{0, 120, 240}));
        }
        // Leftover sparks would be found by the next case's tag search and counted as its own.
        for (auto* s : sparks) SimplePool::Despawn(s);
    }
}

TEST_F(LifeBoxMatterTest, ThunderLightsGunpowderAndStays) {
    UseTemplate(D::Spark, StandIn(D::Spark, "spark", 0.01f));
    Engine::GameObject* powder = Put(D::GunPowder, {0, 0});
    Engine::GameObject* bolt = Put(D::Thunder, {0, 0.2f});
    Frames(3);
    EXPECT_FALSE(powder->activeSelf());
    EXPECT_TRUE(bolt->activeSelf());
    // The same full burst as fire causes with no live sparks, but the bolt is not used up.
    EXPECT_EQ(mgr->cnt_spark_element, 12);
}

TEST_F(LifeBoxMatterTest, AcidEatsAsh) {
    Engine::GameObject* acid = Put(D::Acid, {0, 0});
    Engine::GameObject* ash = Put(D::Ash, {0.07f, 0});
    Frames(3);
    EXPECT_TRUE(acid->activeSelf());
    EXPECT_FALSE(ash->activeSelf());
    EXPECT_EQ(mgr->cnt_dot_element, 1);
}

TEST_F(LifeBoxMatterTest, VaporCondensesOnlyBelowTheCap) {
    for (int others : {0, 749}) {
        // With 749 others the vapor itself makes 750, so it disappears without leaving water and
        // 749 remain. Alone, it is replaced by one drop and the count stays 1.
        mgr->ClearAll();
        Engine::GameObject* vapor = Put(D::Vapor, {0, 1.5f});
        mgr->cnt_dot_element += others;
        // Nearly run out, so that it condenses within the two frames below.
        vapor->GetComponent<VaporElement>()->cntTimeCondense = 0.01f;
        Frames(2);
        EXPECT_FALSE(vapor->activeSelf());
        EXPECT_EQ(mgr->cnt_dot_element, others == 0 ? 1 : 749) << "water made with " << others << " others";
    }
}

TEST_F(LifeBoxMatterTest, FireRisesEveryFrameEvenWhilePaused) {
    Engine::GameObject* fire = Put(D::Fire, {0, 0});
    auto* f = fire->GetComponent<FireElement>();
    const float life = f->cntLifeTime;
    const float y0 = fire->transform()->position().y;
    // The rise is a fixed step per frame and ignores the time scale, while the lifetime counts
    // scaled time and stands still.
    Engine::Time::SetTimeScale(0);
    Frames(10);
    EXPECT_NEAR(fire->transform()->position().y - y0, 10 * f->deltaMoveup.y, 1e-4f);
    EXPECT_FLOAT_EQ(f->cntLifeTime, life);
    Engine::Time::SetTimeScale(1);
    // Base life plus the largest random addition, with a little to spare, so the fire is gone
    // whatever was drawn.
    Run(f->lifeTime + f->deltaLifetime + 0.1, 1.0 / 60);
    EXPECT_FALSE(fire->activeSelf());
}

TEST_F(LifeBoxMatterTest, SparkFliesFadesAndGoes) {
    // A spark flies along its own x axis, so a quarter turn sends it straight up with all its
    // speed, 8 to 10, in y.
    Engine::GameObject* spark = mgr->SpawnElement(D::Spark, {0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), false);
    ASSERT_NE(spark, nullptr);
    auto* s = spark->GetComponent<SparkElement>();
    auto* body = spark->GetComponent<Engine::Rigidbody2D>();
    const glm::vec2 v = body->velocity();
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_GE(v.y, 8.0f);
    EXPECT_LE(v.y, 10.0f);
    Run(0.06, 0.01);
    EXPECT_EQ(s->cntAnimLoop, 2);
    Run(0.05, 0.01);
    // Two flickers take alpha from 255 to 253 parts; the tolerance allows one flicker more or less
    // at the edge of a time step.
    EXPECT_NEAR(s->m_spriteRender->color().a, 253.0f / 255, 1.0f / 255) << "one step in 255 per flicker";
    Run(s->lifeTime + 0.5, 1.0 / 60);
    EXPECT_FALSE(spark->activeSelf());
    // Taken after the spark went back to the pool. The 0.3 seconds that follow would hold several
    // flickers if its animation were still running.
    const Engine::Color faded = s->m_spriteRender->color();
    Run(0.3, 0.01);
    EXPECT_EQ(s->m_spriteRender->color().r, faded.r) << "a pooled spark does not flicker";
}

TEST_F(LifeBoxMatterTest, ThunderEndsByItself) {
    Engine::GameObject* bolt = Put(D::Thunder, {0, 0});
    ASSERT_NE(bolt, nullptr);
    // Nothing touches the bolt here, so only its own lifetime can end it within the two seconds.
    Run(2.0, 1.0 / 60);
    EXPECT_FALSE(bolt->activeSelf());
}

} // namespace
