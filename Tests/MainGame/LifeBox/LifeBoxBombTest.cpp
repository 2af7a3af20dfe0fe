/*
 * Tests the bomb's fuse and blast, and what kills a virus. Elements come from the plant fixture's
 * helpers and are judged by whether their pooled object is still active. The blast test calls the
 * explosion directly and reads the sparks it leaves by tag, while the fuse test lets time run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Engine/Physics2D/BoxCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "MainGame/Scripts/DotElement/BombElement.h"
#include "MainGame/Scripts/DotElement/TreeElement.h"
#include "MainGame/Scripts/DotElement/VirusElement.h"
#include "Tests/MainGame/LifeBox/LifeBoxPlantFixture.h"

namespace {

using D = DotElementType;

class LifeBoxBombTest : public LifeBoxPlantFixture {
protected:
    std::vector<int> SparkAngles() {
        std::vector<int> angles;
        for (Engine::GameObject* s : Engine::GameObject::FindGameObjectsWithTag("spark")) {
            // Rounds to whole degrees and folds into 0 to 359, so -18 becomes 342 and 360 becomes
            // 0. Sorting below makes the result independent of the order in which sparks are
            // found.
            angles.push_back((int(std::lround(s->transform()->eulerAngles().z)) % 360 + 360) % 360);
        }
        std::sort(angles.begin(), angles.end());
        return angles;
    }
};

TEST_F(LifeBoxBombTest, TheFuseBurnsThreeToFiveSeconds) {
    Engine::GameObject* bomb = Put(D::Bomb, {0, 0});
    auto* body = bomb->GetComponent<Engine::Rigidbody2D>();
    const float spin = std::abs(body->angularVelocity());
    EXPECT_GE(spin, 200);
    EXPECT_LE(spin, 299);
    // The second argument picks the direction, positive up to 49 and negative from 50, which is
    // why the speed above is compared without its sign.
    EXPECT_EQ(BombElement::Spin(250, 49), 250);
    EXPECT_EQ(BombElement::Spin(250, 50), -250);
    // Ends 0.05 s before the shortest fuse of 3 s; the second run brings the total to 5.05 s, just
    // past the longest.
    Run(2.95, 0.05);
    EXPECT_TRUE(bomb->activeSelf());
    Run(2.1, 0.05);
    EXPECT_FALSE(bomb->activeSelf());
    EXPECT_EQ(Count(D::Bomb), 0);
}

TEST_F(LifeBoxBombTest, TheBlastLightsTreesAndRemovesTheRestButWalls) {
    UseTemplate(D::Spark, StandIn(D::Spark, "spark", 0.01f));
    auto* bomb = PutAs<BombElement>(D::Bomb, {0, 0});
    auto* tree = PutAs<TreeElement>(D::Tree, {0.3f, 0});
    Engine::GameObject* nearWater = Put(D::Water, {-0.2f, 0});
    Engine::GameObject* stone = Put(D::Stone, {0, -0.4f});
    Engine::GameObject* otherBomb = Put(D::Bomb, {0, 0.3f});
    // At 1.2 units this one lies outside the blast, while the others stand within 0.4 of the bomb.
    Engine::GameObject* farWater = Put(D::Water, {1.2f, 0});
    Engine::GameObject* wall = Tagged("boundary");
    wall->SetLayer(Engine::LayerMask::NameToLayer("solid"));
    wall->transform()->SetPosition({-0.45f, 0, 0});
    wall->AddComponent<Engine::BoxCollider2D>()->SetSize({0.05f, 1});
    mgr->cnt_spark_element = 100;  // no cap on a blast's sparks

    bomb->Explode();
    EXPECT_FALSE(bomb->gameObject()->activeSelf());
    EXPECT_TRUE(tree->gameObject()->activeSelf());
    EXPECT_TRUE(tree->isFiring);
    EXPECT_FALSE(nearWater->activeSelf());
    EXPECT_FALSE(stone->activeSelf());
    EXPECT_FALSE(otherBomb->activeSelf()) << "a caught bomb goes unexploded";
    EXPECT_TRUE(farWater->activeSelf());
    EXPECT_TRUE(wall->activeSelf());
    std::vector<int> expected;
    // 20 sparks over a full turn are 18 degrees apart, from 0 to 342. A second ring would add more
    // entries and fail the comparison.
    for (int i = 0; i < 20; ++i) expected.push_back(18 * i);
    EXPECT_EQ(SparkAngles(), expected) << "one ring of 20, none from the caught bomb";
    // The 20 sparks are added to the 100 set above.
    EXPECT_EQ(mgr->cnt_spark_element, 120);
}

TEST_F(LifeBoxBombTest, VirusesDieInFireAndAcidAndDrift) {
    // Water is the control: it touches the virus in the same way but must leave it alive.
    for (D killer : {D::Fire, D::Acid, D::Water}) {
        SCOPED_TRACE(int(killer));
        Engine::GameObject* virus = Put(D::Virus, {0, 0});
        Engine::GameObject* other = Put(killer, {1, 1});
        Touch(virus, other);
        EXPECT_EQ(virus->activeSelf(), killer == D::Water);
        EXPECT_TRUE(other->activeSelf());
        if (virus->activeSelf()) {
            Run(0.5, 0.02);
            const glm::vec2 v = virus->GetComponent<Engine::Rigidbody2D>()->velocity();
            // The small margin allows for float rounding at the speed limit of 0.8.
            EXPECT_LE(glm::length(v), 0.8f + 1e-4f);
            SimplePool::Despawn(virus);
        }
    }
    EXPECT_EQ(Count(D::Virus), 0);
}

} // namespace
