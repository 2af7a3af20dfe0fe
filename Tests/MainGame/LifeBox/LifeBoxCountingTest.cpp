/*
 * Checks that each element kind moves the right counter of the manager, once on spawn and once on
 * despawn, and that clearing the box brings them to zero. All counters are flattened into one
 * list, so comparing whole lists catches a wrong counter moving as well as the right one standing
 * still. The lookup of a kind's slot must follow the same layout as that list.
 */
#include <gtest/gtest.h>

#include "MainGame/Scripts/Config/GameConfig.h"
#include "MainGame/Scripts/DotElement/DotElementCounter.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "Tests/MainGame/LifeBox/LifeBoxFixture.h"

namespace {

using D = DotElementType;
using C = DotElementCounter::Counter;

class LifeBoxCountingTest : public LifeBoxFixture {
protected:
    // The counters as one list: dot, human, spark, then every per-kind value in key order.
    std::vector<int> Snapshot() const {
        std::vector<int> s{mgr->cnt_dot_element, mgr->cnt_human_element, mgr->cnt_spark_element};
        for (const auto& [key, n] : mgr->dictCountElement) s.push_back(n);
        return s;
    }
    // Gives the slot of a counter in Snapshot's list, -1 for a kind that isn't counted and -2 for
    // a key the dictionary lacks.
    int IndexOf(C counter, D key) const {
        switch (counter) {
        case C::Dot: return 0;
        case C::Human: return 1;
        case C::Spark: return 2;
        case C::PerKind: {
            // Per-kind values start after the three totals, so this start must change if Snapshot
            // gains another total.
            int i = 3;
            for (const auto& [k, n] : mgr->dictCountElement) {
                if (k == key) return i;
                ++i;
            }
            return -2;
        }
        case C::None: return -1;
        }
        return -1;
    }
};

TEST_F(LifeBoxCountingTest, EveryKindMovesItsOwnCounterOnce) {
    struct Case {
        D kind;
        C counter;
        D key;
    };
    // The third column is the key that is counted, which can differ from the kind: a SeedTree
    // counts as a Tree, and a Liana as a LianaSeed. It has no effect on rows that don't use
    // PerKind.
    const Case cases[] = {
        {D::Water, C::Dot, D::Water},         {D::Fire, C::None, D::Fire},
        {D::Stone, C::Dot, D::Stone},         {D::Vapor, C::Dot, D::Vapor},
        {D::Male, C::Human, D::Male},         {D::Female, C::Human, D::Female},
        {D::Children, C::Human, D::Children}, {D::OldHuman, C::Human, D::OldHuman},
        {D::Ash, C::Dot, D::Ash},             {D::Ladybug, C::PerKind, D::Ladybug},
        {D::Bird, C::PerKind, D::Bird},       {D::SeedTree, C::PerKind, D::Tree},
        {D::Tree, C::PerKind, D::Tree},       {D::GunPowder, C::Dot, D::GunPowder},
        {D::Spark, C::Spark, D::Spark},       {D::GoldFish, C::PerKind, D::GoldFish},
        {D::SeedGrass, C::PerKind, D::Grass}, {D::Grass, C::PerKind, D::Grass},
        {D::FlowerSeed, C::PerKind, D::Flower}, {D::Flower, C::PerKind, D::Flower},
        {D::Bomb, C::PerKind, D::Bomb},       {D::Dog, C::PerKind, D::Dog},
        {D::Cat, C::PerKind, D::Cat},         {D::Chicken, C::PerKind, D::Chicken},
        {D::Dinosaur, C::PerKind, D::Dinosaur}, {D::Shark, C::PerKind, D::Shark},
        {D::PetFood, C::PerKind, D::PetFood}, {D::Acid, C::Dot, D::Acid},
        {D::Toxic, C::Dot, D::Toxic},         {D::Wood, C::None, D::Wood},
        {D::Liana, C::PerKind, D::LianaSeed}, {D::LianaSeed, C::PerKind, D::LianaSeed},
        {D::Thunder, C::None, D::Thunder},    {D::Tiger, C::PerKind, D::Tiger},
        {D::Virus, C::PerKind, D::Virus},
    };
    // A kind added without a row here makes the test fail.
    ASSERT_EQ(std::size(cases), size_t(PsychicDustMgr::kKinds));
    EXPECT_EQ(mgr->dictCountElement.size(), GameConfig::LIMIT_LIFEBOX_ELEMENT().size());
    for (const Case& c : cases) {
        auto t = StandIn(c.kind);
        // Taken after the template is made, so nothing but the spawn lies between the two lists.
        const std::vector<int> before = Snapshot();
        Engine::GameObject* go = SimplePool::Spawn(t, {0.5f, 0.5f, 0}, glm::quat(1, 0, 0, 0));
        std::vector<int> expected = before;
        const int index = IndexOf(c.counter, c.key);
        ASSERT_NE(index, -2) << int(c.kind);
        // For SeedTree this raises the Tree entry by one; for Fire the index is -1 and the list
        // must stay as it was.
        if (index >= 0) ++expected[size_t(index)];
        EXPECT_EQ(Snapshot(), expected) << "kind " << int(c.kind);
        BaseDotElement::Despawn(go);
        // The repeated despawns, through the element and through the pool, must not lower the
        // counter a second time.
        BaseDotElement::Despawn(go);
        SimplePool::Despawn(go);
        EXPECT_EQ(Snapshot(), before) << "counted out once, kind " << int(c.kind);
    }
}

TEST_F(LifeBoxCountingTest, ClearAllEmptiesTheBox) {
    std::vector<Engine::GameObject*> live;
    // These kinds cover the dot, human, spark and per-kind counters, and Fire stands for those
    // that aren't counted.
    for (D kind : {D::Water, D::Male, D::Spark, D::SeedTree, D::Virus, D::Fire}) {
        auto t = StandIn(kind);
        for (int i = 0; i < 3; ++i) live.push_back(SimplePool::Spawn(t, {0.2f * i, float(kind) * 0.1f - 1, 0}, glm::quat(1, 0, 0, 0)));
    }
    // Any transform will do, as the list merely has to be non-empty before the clear.
    mgr->listPetFoods.push_back(mgr->transform());
    mgr->ClearAll();
    for (Engine::GameObject* go : live) EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(mgr->cnt_dot_element + mgr->cnt_human_element + mgr->cnt_spark_element, 0);
    for (const auto& [key, n] : mgr->dictCountElement) EXPECT_EQ(n, 0);
    EXPECT_TRUE(mgr->listPetFoods.empty());
    // These objects are already inactive. An element that still listened for its despawn would
    // push a counter below zero here.
    for (Engine::GameObject* go : live) SimplePool::Despawn(go);
    EXPECT_EQ(mgr->cnt_dot_element, 0) << "no element was left subscribed";
}

} // namespace
