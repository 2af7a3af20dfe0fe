/*
 * Puts seeds, grass, flowers and trees into the box, touches them with drops, ground, fire, acid,
 * toxic or thunder, and checks what becomes of them. Contacts are handed over directly through
 * Touch and Drop, while Run and Step move time on for withering and burning. A drop that is still
 * active after Drop was refused; an inactive one was drunk. Plants and the bodies they leave
 * behind share the manager's counters and the pools, so several tests clear the box or return
 * bodies between cases to keep one case out of the next.
 */
#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "MainGame/Scripts/DotElement/BaseSeedElement.h"
#include "MainGame/Scripts/DotElement/FlowerElement.h"
#include "MainGame/Scripts/DotElement/GrassElement.h"
#include "MainGame/Scripts/DotElement/TreeElement.h"
#include "Tests/MainGame/LifeBox/LifeBoxPlantFixture.h"

namespace {

using D = DotElementType;

class LifeBoxPlantsTest : public LifeBoxPlantFixture {};

// A seed needs both water and ground, and the drop is what triggers the change: landing with
// enough water already drunk leaves it a seed until one more drop arrives. The plant then appears
// at the seed's x position while the seed goes inactive.
TEST_F(LifeBoxPlantsTest, SeedsGrowOnlyOnceGroundedAndKeepTheirCount) {
    struct Case {
        // The third kind is the one whose counter is read. Tree, grass and flower seeds are
        // counted under the grown plant, whereas a liana is counted under its seed.
        D seed, grown, key;
        const char* ground;
    };
    const Case cases[] = {{D::SeedTree, D::Tree, D::Tree, "stone"},
                          {D::SeedGrass, D::Grass, D::Grass, "boundary"},
                          {D::FlowerSeed, D::Flower, D::Flower, "stone"},
                          {D::LianaSeed, D::Liana, D::LianaSeed, "boundary"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.seed));
        mgr->ClearAll();
        auto* seed = PutAs<BaseSeedElement>(c.seed, {0.5f, 0.5f});
        ASSERT_NE(seed, nullptr);
        // With a need of 3, the five drops in the air are more than enough, so the missing ground
        // is what holds the seed back. They still count: after landing a single drop completes the
        // growth.
        seed->totalWaterNeedGrow = 3;
        // Grass and another seed are no ground.
        Touch(seed->gameObject(), Tagged(""));
        Touch(seed->gameObject(), Put(D::SeedGrass, {-1, -1}));
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(Drop(seed->gameObject())->activeSelf()) << "drunk in the air";
        EXPECT_TRUE(seed->gameObject()->activeSelf());
        // Read while the seed is live, so the seed is already in the number. Growing swaps one
        // body for another, and the counter must neither rise for the plant nor fall for the seed.
        const int before = Count(c.key);
        Touch(seed->gameObject(), Tagged(c.ground));
        EXPECT_TRUE(seed->gameObject()->activeSelf()) << "landing alone does not grow it";
        Drop(seed->gameObject());
        EXPECT_FALSE(seed->gameObject()->activeSelf());
        Engine::GameObject* plant = LastOf(c.grown);
        ASSERT_NE(plant, nullptr);
        EXPECT_TRUE(plant->activeSelf());
        EXPECT_EQ(plant->GetComponent<BaseDotElement>()->elementType, c.grown);
        EXPECT_NEAR(plant->transform()->position().x, 0.5f, 1e-4f);
        EXPECT_EQ(Count(c.key), before) << "the seed and its plant share one count";
    }
}

// Fire turns a seed to ash if the box has room for another dot, while acid and toxic remove it
// without a trace. In each case the seed goes and the other body stays.
TEST_F(LifeBoxPlantsTest, SeedsBurnToAshAndDissolve) {
    struct Case {
        D other;
        int dots;  // other particle-like bodies already live
        bool ash;
    };
    const Case cases[] = {{D::Fire, 0, true}, {D::Fire, 750, false}, {D::Acid, 0, false}, {D::Toxic, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.other));
        mgr->ClearAll();
        Engine::GameObject* seed = Put(D::SeedGrass, {0, 0});
        Engine::GameObject* other = Put(c.other, {1, 1});
        // Raising the counter stands in for a crowd without creating bodies. With 750 added the
        // box is at the dot limit, so the fire still consumes the seed but leaves no ash.
        mgr->cnt_dot_element += c.dots;
        const int dotsBefore = mgr->cnt_dot_element;
        Touch(seed, other);
        EXPECT_FALSE(seed->activeSelf());
        EXPECT_TRUE(other->activeSelf()) << "the fire, acid or toxic stays";
        const bool ash = LastOf(D::Ash) != nullptr;
        EXPECT_EQ(ash, c.ash);
        // Ash is itself a dot and adds one. The grass seed is not among the dots, since its
        // removal leaves the counter where it was.
        EXPECT_EQ(mgr->cnt_dot_element, dotsBefore + (c.ash ? 1 : 0));
    }
}

// The scale runs from defaultScale to 1 in equal parts, one per drop. A fresh scale of 0.2, for
// example, would give 0.4, 0.6, 0.8 and 1 after drops one to four. Drops five and six are still
// drunk but change nothing, which is why the expected share is held at 4 of 4.
TEST_F(LifeBoxPlantsTest, GrassGrowsAQuarterPerDropThenStops) {
    auto* grass = PutAs<GrassElement>(D::Grass, {0, 0});
    ASSERT_NE(grass, nullptr);
    ASSERT_EQ(grass->waterToGrowup, 4);
    const glm::vec3 fresh = grass->defaultScale;
    EXPECT_EQ(grass->transform()->localScale(), fresh);
    for (int drop = 1; drop <= 6; ++drop) {
        EXPECT_FALSE(Drop(grass->gameObject())->activeSelf());
        const float t = float(std::min(drop, 4)) / 4;
        EXPECT_NEAR(grass->transform()->localScale().x, glm::mix(fresh.x, 1.0f, t), 1e-5f) << "drop " << drop;
    }
}

// Any of the three harms shuts off drinking at once, before the plant has withered or burnt: the
// next drop stays active and the water count stays at 0.
TEST_F(LifeBoxPlantsTest, GrassThatIsErodedPoisonedOrBurningStopsDrinking) {
    for (D harm : {D::Acid, D::Toxic, D::Fire}) {
        SCOPED_TRACE(int(harm));
        auto* grass = PutAs<GrassElement>(D::Grass, {0, 0});
        Engine::GameObject* by = Put(harm, {1, 1});
        Touch(grass->gameObject(), by);
        if (harm == D::Acid || harm == D::Toxic) {
            EXPECT_FALSE(by->activeSelf()) << "the plant uses it up";
        }
        EXPECT_TRUE(Drop(grass->gameObject())->activeSelf()) << "the drop is left alone";
        EXPECT_EQ(grass->cntWaterAttracted, 0);
        // The harmed grass goes back so that the next harm meets a plant without leftover erosion,
        // poison or fire.
        SimplePool::Despawn(grass->gameObject());
    }
}

// Brackets the withering time from both sides: the plant must stand 2.95 s after the last harm and
// be gone by 5.05 s. For the tree the clock restarts with the toxic at 2 s, so it must still stand
// 4.95 s after the acid. A timer left running from the first harm could take it too early.
TEST_F(LifeBoxPlantsTest, AcidAndToxicWitherAPlantAFewSecondsAfterTheLastOfThem) {
    auto* grass = PutAs<GrassElement>(D::Grass, {0, 0});
    Touch(grass->gameObject(), Put(D::Acid, {1, 1}));
    EXPECT_TRUE(grass->isErode);
    Run(2.95, 0.05);
    EXPECT_TRUE(grass->gameObject()->activeSelf());
    Run(2.1, 0.05);
    EXPECT_FALSE(grass->gameObject()->activeSelf()) << "withered within 5 s";

    auto* tree = PutAs<TreeElement>(D::Tree, {0, 0});
    Touch(tree->gameObject(), Put(D::Acid, {1, 1}));
    Run(2.0, 0.05);
    Touch(tree->gameObject(), Put(D::Toxic, {1, 1}));
    EXPECT_TRUE(tree->isToxicosis);
    Run(2.95, 0.05);
    EXPECT_TRUE(tree->gameObject()->activeSelf()) << "the second harm started the withering again";
    Run(2.1, 0.05);
    EXPECT_FALSE(tree->gameObject()->activeSelf());
}

TEST_F(LifeBoxPlantsTest, ThunderLightsGrassAndTreesOnly) {
    struct Case {
        D kind;
        bool lit;
    };
    for (const Case& c : {Case{D::Grass, true}, Case{D::Tree, true}, Case{D::Flower, false}, Case{D::SeedTree, false}}) {
        SCOPED_TRACE(int(c.kind));
        Engine::GameObject* plant = Put(c.kind, {0, 0});
        Touch(plant, Put(D::Thunder, {1, 1}));
        // The burning flag sits on three separate plant types, so each is looked up in turn. A
        // tree seed has none of them and keeps false, which is the expected answer for it.
        bool lit = false;
        if (auto* g = plant->GetComponent<GrassElement>()) lit = g->isFiring;
        if (auto* t = plant->GetComponent<TreeElement>()) lit = t->isFiring;
        if (auto* f = plant->GetComponent<FlowerElement>()) lit = f->isFiring;
        EXPECT_EQ(lit, c.lit);
        EXPECT_TRUE(plant->activeSelf());
        SimplePool::Despawn(plant);
    }
}

// Water goes to the stem first and to the blossom once the stem is full. With needs of 3 and 2,
// drops one to three scale the stem, drop four takes the blossom halfway, drop five completes it,
// and six and seven are drunk without effect.
TEST_F(LifeBoxPlantsTest, FlowerGrowsItsStemThenItsBlossom) {
    auto* flower = PutAs<FlowerElement>(D::Flower, {0, 0});
    ASSERT_NE(flower, nullptr);
    ASSERT_NE(flower->trSpriteFlower, nullptr);
    flower->waterToGrowup = 3;
    flower->waterToBloom = 2;
    const float fresh = flower->defaultScale.x;
    for (int drop = 1; drop <= 7; ++drop) {
        EXPECT_FALSE(Drop(flower->gameObject())->activeSelf());
        const float stem = glm::mix(fresh, 1.0f, float(std::min(drop, 3)) / 3);
        // Subtracting the stem's three drops and clamping to 0..2 keeps the blossom at its fresh
        // scale until drop four and at 1 from drop five on.
        const float bloom = glm::mix(fresh, 1.0f, float(std::clamp(drop - 3, 0, 2)) / 2);
        EXPECT_NEAR(flower->transform()->localScale().x, stem, 1e-5f) << "drop " << drop;
        EXPECT_NEAR(flower->trSpriteFlower->localScale().x, bloom, 1e-5f) << "drop " << drop;
    }
    // Acid and toxic leave a flower alone.
    Engine::GameObject* acid = Put(D::Acid, {1, 1});
    Touch(flower->gameObject(), acid);
    EXPECT_TRUE(acid->activeSelf());
}

// Each water entry counts from the stage before it, not from planting. With 3 and 5, the third
// drop brings stage 1 and the eighth, 3 + 5, brings stage 2. Later drops are still drunk, but the
// stage stays at 2.
TEST_F(LifeBoxPlantsTest, TreeMovesThroughItsStages) {
    auto* tree = PutAs<TreeElement>(D::Tree, {0, 0});
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->isValid());
    ASSERT_EQ(tree->waterToGrowup, (std::vector<int>{3, 5}));
    // Gives the index of the visible stage, or -1 if none or several are visible, so a stage left
    // switched on beside the new one fails the check as well.
    auto shown = [&] {
        int active = -1, n = 0;
        for (int i = 0; i < tree->trContain->childCount(); ++i) {
            if (tree->trContain->GetChild(i)->gameObject()->activeSelf()) active = i, ++n;
        }
        return n == 1 ? active : -1;
    };
    EXPECT_EQ(shown(), 0);
    const int expected[] = {0, 0, 1, 1, 1, 1, 1, 2, 2, 2};
    for (int drop = 1; drop <= 10; ++drop) {
        EXPECT_FALSE(Drop(tree->gameObject())->activeSelf());
        EXPECT_EQ(tree->currentState, expected[drop - 1]) << "drop " << drop;
        EXPECT_EQ(shown(), expected[drop - 1]);
    }
}

// A tree needs enough water entries for its stages and fire points under each of them. One that
// lacks either logs a refusal when activated and stays at stage 0, yet it can still be set on fire
// and disappears.
TEST_F(LifeBoxPlantsTest, TreesLackingWaterEntriesOrFirePointsAreRefused) {
    struct Case {
        const char* what;
        std::vector<int> water;
        bool pointsOnEveryStage;
    };
    const Case cases[] = {{"sound", {3, 5}, true}, {"one water entry", {3}, true}, {"stage 1 without points", {3, 5}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::GameObject* go = Engine::GameObject::Create("tree");
        // Inactive while it is put together, so the stages, points and water entries are in place
        // before activation judges them. The log capture must also exist before that moment, or
        // the refusal would go unrecorded.
        go->SetActive(false);
        Engine::GameObject* contain = Engine::GameObject::Create("contain", go->transform());
        for (int i = 0; i < TreeElement::kStages; ++i) {
            Engine::GameObject* stage = Engine::GameObject::Create("stage", contain->transform());
            if (c.pointsOnEveryStage || i != 1) Engine::GameObject::Create("points", stage->transform());
        }
        auto* tree = go->AddComponent<TreeElement>();
        tree->elementType = D::Tree;
        tree->waterToGrowup = c.water;
        Engine::LogCapture log;
        go->SetActive(true);
        const bool sound = std::string(c.what) == "sound";
        EXPECT_EQ(tree->isValid(), sound);
        EXPECT_EQ(log.Contains("refused"), !sound);
        // One drop more than the eight a sound tree needs for its last stage.
        for (int i = 0; i < 9; ++i) Drop(go);
        EXPECT_EQ(tree->currentState, sound ? 2 : 0) << "a refused tree never grows";
        tree->StartFiring();
        // This tree was made by hand and not taken from a pool, so burning down may destroy it.
        // The reference can be asked whether the object still exists, where the raw pointer could
        // dangle.
        Engine::ObjectRef<Engine::GameObject> ref(go);
        Run(3.1, 0.01);
        EXPECT_TRUE(!ref.IsAlive() || !ref->activeSelf()) << "it still burns down";
    }
}

TEST_F(LifeBoxPlantsTest, BurningPlantsThrowFireByTheirOwnChance) {
    auto* grass = PutAs<GrassElement>(D::Grass, {0, 0});
    auto* flower = PutAs<FlowerElement>(D::Flower, {0.5f, 0});
    auto* tree = PutAs<TreeElement>(D::Tree, {-0.5f, 0});
    struct Case {
        const char* plant;
        PlantBurning::Setting setting;
        // The highest draw that still throws fire; the draw after it must not. For grass, 65
        // throws and 66 does not.
        int lastFire;
        bool underManager;
    };
    const Case cases[] = {{"grass", grass->BurnSetting(), 65, false},
                          {"flower", flower->BurnSetting(), 79, true},
                          {"tree", tree->BurnSetting(), 59, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plant);
        EXPECT_TRUE(c.setting.Fires(0));
        EXPECT_TRUE(c.setting.Fires(c.lastFire));
        EXPECT_FALSE(c.setting.Fires(c.lastFire + 1));
        EXPECT_EQ(c.setting.underManager, c.underManager);
        ASSERT_NE(c.setting.firePoints, nullptr);
        EXPECT_GT(c.setting.firePoints->childCount(), 0);
    }
    // Ash needs a draw of exactly 0 and fewer than 750 dots: 749 passes, 750 fails, and a draw of
    // 1 fails even in an empty box.
    EXPECT_TRUE(PlantBurning::ThrowsAsh(0, 749));
    EXPECT_FALSE(PlantBurning::ThrowsAsh(0, 750));
    EXPECT_FALSE(PlantBurning::ThrowsAsh(1, 0));
}

TEST_F(LifeBoxPlantsTest, ABurnLastsItsTimeInTicksAndPutsFlowerFireUnderTheManager) {
    for (D kind : {D::Grass, D::Flower}) {
        SCOPED_TRACE(int(kind));
        Engine::GameObject* plant = Put(kind, {0, 0});
        // A fire of no pool, so that no pooled fire comes back under the manager.
        Touch(plant, Tagged("fire"));
        // The time left is overwritten after the touch has started the burn, which replaces the
        // drawn duration with a known one.
        float* left = kind == D::Grass ? &plant->GetComponent<GrassElement>()->cntDelayfiring
                                       : &plant->GetComponent<FlowerElement>()->cntDelayfiring;
        // A burn time of 1 with a draw of 0: rounds at 0, 0.06, ..., 0.96 s, gone at 1.02 s.
        *left = 1.0f;
        const double start = Engine::Time::time();
        while (plant->activeSelf() && Engine::Time::time() - start < 2) Step(0.01);
        // Seventeen ticks of 0.06 s make 1.02 s. The clock moves in steps of 0.01 s, so the end
        // may be seen one step late, and the tolerance allows for that. The 2 s bound in the loop
        // turns a burn that never ends into a failure instead of a hang.
        EXPECT_NEAR(Engine::Time::time() - start, 17 * PlantBurning::kTick, 0.011);
        int fires = 0, underManager = 0;
        for (Engine::GameObject* f : Engine::GameObject::FindGameObjectsWithTag("fire")) {
            if (!f->GetComponent<BaseDotElement>()) continue;  // the match
            ++fires;
            if (f->transform()->parent() == mgr->transform()) ++underManager;
            // Returned at once, so the flower's round does not count fires left by the grass.
            SimplePool::Despawn(f);
        }
        EXPECT_GT(fires, 10);
        EXPECT_EQ(underManager, kind == D::Flower ? fires : 0);
    }
}

TEST_F(LifeBoxPlantsTest, ABlastRestartsTheBurnOfABurningTree) {
    auto* tree = PutAs<TreeElement>(D::Tree, {0, 0});
    tree->StartFiring();
    // The handle is copied because StartFiring puts a new coroutine in the field. The copy shows
    // that the old countdown was stopped; otherwise two would run and the earlier one would end
    // the tree too soon.
    const Engine::Coroutine first = tree->corouDelayDestroy;
    Run(0.5, 0.05);
    tree->StartFiring();
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(tree->corouDelayDestroy.IsRunning());
    EXPECT_FALSE(tree->corouDelayDestroy == first);
}

} // namespace
