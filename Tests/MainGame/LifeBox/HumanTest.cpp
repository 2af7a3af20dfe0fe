/*
 * Tests how humans age, meet, hop, grow up and die, using the creature templates. Each test puts
 * bodies into the box, runs a number of frames, then checks which of them are still active, what
 * replaced them and the manager's count of humans. Chance is scripted by queueing draws for a
 * given range, and a draw has to be queued before the frame or activation that uses it. Cases that
 * share one test clear the box first, so leftovers can't touch the next bodies.
 */
#include <gtest/gtest.h>

#include "MainGame/Scripts/DotElement/BaseHuman.h"
#include "MainGame/Scripts/DotElement/ChildrenElement.h"
#include "MainGame/Scripts/DotElement/OldHumanElement.h"
#include "MainGame/Scripts/Utils/EnumTable.h"
#include "Tests/MainGame/LifeBox/CreatureFixture.h"

namespace {

using D = DotElementType;
using Engine::RandomScript;

class HumanTest : public CreatureFixture {
protected:
    // The live element of a kind, if exactly one.
    static BaseDotElement* OnlyOne(D kind) {
        BaseDotElement* found = nullptr;
        for (BaseDotElement* e : Engine::GameObject::FindObjectsOfType<BaseDotElement>()) {
            if (e->elementType != kind || !e->gameObject()->activeInHierarchy()) continue;
            // A second live match gives null, so a caller that asserts a non-null result also
            // proves that there is no duplicate.
            if (found) return nullptr;
            found = e;
        }
        return found;
    }
    // Also false for null, so a test that expects false needs its own check that the element
    // exists.
    bool UnderManager(const BaseDotElement* e) const { return e && e->transform()->parent() == mgr->transform(); }
};

TEST_F(HumanTest, TheYoungGrowOldInPlaceUnlessPoisoned) {
    // The two stand 2 units apart so that they don't meet, since a meeting would turn both of them
    // old as well.
    auto* man = As<BaseHuman>(Put(D::Male, {-1, 0}));
    auto* woman = As<BaseHuman>(Put(D::Female, {1, 0}));
    ASSERT_TRUE(man && woman);
    woman->SetToxicosis();
    // Set after the poisoning so that she outlives the 0.2 s run; otherwise her death could be
    // mistaken for ageing.
    woman->cntdown_lifetime = 5;
    man->cntYoungTime = woman->cntYoungTime = 0.1f;
    // 0.2 s is 12 frames of 1/60 s, twice the ageing time set above.
    Seconds(0.2);
    EXPECT_FALSE(man->gameObject()->activeSelf());
    BaseDotElement* old = OnlyOne(D::OldHuman);
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(UnderManager(old));
    EXPECT_NEAR(old->transform()->position().x, -1, 0.05f);
    EXPECT_TRUE(woman->gameObject()->activeSelf()) << "poison stops ageing";
    // The countdown has not moved at all, so poison halts it and doesn't merely slow it down.
    EXPECT_FLOAT_EQ(woman->cntYoungTime, 0.1f);
    // The old man takes the young man's place in the count, and the woman is the other one.
    EXPECT_EQ(mgr->cnt_human_element, 2);
}

TEST_F(HumanTest, AHealthyManMeetingAWomanMakesAChildAndTwoOldHumans) {
    struct Case {
        bool manPoisoned, womanPoisoned, birth;
    };
    // Poison in either partner is enough to prevent the birth, so each is tried alone.
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, true}}) {
        mgr->ClearAll();
        auto* man = As<BaseHuman>(Put(D::Male, {0, 0}));
        auto* woman = As<BaseHuman>(Put(D::Female, {0.1f, 0}));
        for (auto [h, poisoned] : {std::pair{man, c.manPoisoned}, {woman, c.womanPoisoned}}) {
            if (poisoned) h->SetToxicosis();
            // Keeps a poisoned partner alive through the three frames, so that an inactive body
            // can only mean a birth.
            h->cntdown_lifetime = 5;
        }
        Frames(3);
        const std::string what = std::string("man poisoned ") + (c.manPoisoned ? "yes" : "no") + ", woman " +
                                 (c.womanPoisoned ? "yes" : "no");
        EXPECT_EQ(man->gameObject()->activeSelf(), !c.birth) << what;
        EXPECT_EQ(woman->gameObject()->activeSelf(), !c.birth) << what;
        EXPECT_EQ(LiveOf(D::OldHuman), c.birth ? 2 : 0) << what;
        EXPECT_EQ(LiveOf(D::Children), c.birth ? 1 : 0) << what;
        // A birth turns two humans into three, the child and two old humans; without one the
        // couple remains.
        EXPECT_EQ(mgr->cnt_human_element, c.birth ? 3 : 2) << what;
        if (c.birth) {
            // The count of children above has already shown that there is one, so this false is
            // not due to a null. Humans who grow old do go under the manager.
            EXPECT_FALSE(UnderManager(OnlyOne(D::Children))) << "the born are not put under the manager";
        }
    }
}

// The man stands between two women at equal distance, so both contacts can arrive before his
// change into an old human takes effect.
TEST_F(HumanTest, OneManTouchingTwoWomenInOneStepBeginsOneBirth) {
    Put(D::Male, {0, 0});
    Put(D::Female, {0.1f, 0});
    Put(D::Female, {-0.1f, 0});
    Frames(3);
    EXPECT_EQ(LiveOf(D::Children), 1);
    EXPECT_EQ(LiveOf(D::OldHuman), 2);
    EXPECT_EQ(LiveOf(D::Female), 1);
    // One child, two old humans and the woman left over make 4.
    EXPECT_EQ(mgr->cnt_human_element, 4);
}

TEST_F(HumanTest, HumansHopOnlyOffWhatIsBelowTheirCentre) {
    struct Case {
        const char* tag;
        bool below;
        int draw;
        bool hop;
    };
    // The draws sit on either side of each limit: off water a hop needs a draw below 30, off stone
    // or a boundary one below 50. The last row has the lowest draw but the stone above, which
    // shows that position is checked as well.
    const Case cases[] = {
        {"water", true, 29, true},    {"water", true, 30, false}, {"stone", true, 49, true},
        {"stone", true, 50, false},   {"boundary", true, 49, true}, {"stone", false, 0, false},
    };
    for (const Case& c : cases) {
        mgr->ClearAll();
        RandomScript::Clear();
        // The same draw for every contact the bodies make while they settle.
        for (int i = 0; i < 8; ++i) RandomScript::Queue(0, 100, {c.draw});
        Engine::GameObject* human = PutAtRest(D::Female, {0, 0});
        // The ground's centre lies 0.17 from the human's. Its half height is 0.03 in both forms,
        // so below the human it spans -0.20 to -0.14.
        const float y = c.below ? -0.17f : 0.17f;
        Engine::GameObject* ground = std::string(c.tag) == "water"
                                         ? Prop("water", "liquid", {0, y}, 0.03f, Engine::RigidbodyType2D::Static)
                                         : Wall({0, y}, {0.3f, 0.06f}, c.tag);
        Frames(2);
        const glm::vec2 v = Body(human)->velocity();
        const std::string what = std::string(c.tag) + (c.below ? " below" : " above") + ", draw " + std::to_string(c.draw);
        // The body starts at rest with gravity off, so an upward speed above 0.9 is taken as a
        // hop.
        EXPECT_EQ(v.y > 0.9f, c.hop) << what << ": v " << v.x << ", " << v.y;
        if (c.below) {
            // Fewer than the 8 queued draws are left, so the contact did happen, and a missing hop
            // comes from the draw and not from a missed touch.
            EXPECT_LT(RandomScript::Pending(), 8) << what << ": the contact below drew";
        }
        // The water prop was spawned from the pool and goes back there; the wall was created
        // directly and is destroyed.
        if (std::string(c.tag) == "water") SimplePool::Despawn(ground);
        else Engine::Object::Destroy(ground);
    }
}

TEST_F(HumanTest, AChildGrowsIntoAWomanOrAManUnlessPoisoned) {
    // A draw below 50 gives a woman, so 49 and 50 are the two sides of the limit.
    for (auto [draw, grown] : {std::pair{49, D::Female}, {50, D::Male}}) {
        mgr->ClearAll();
        RandomScript::Clear();
        auto* child = As<ChildrenElement>(Put(D::Children, {0, 0}));
        ASSERT_NE(child, nullptr);
        const float wait = child->timeGrowUp;  // the delta drawn below is 0
        // Queued with the child's own range, and before it is switched on again, because
        // activation draws the delta.
        RandomScript::Queue(-child->deltaTimeGrowup, child->deltaTimeGrowup, {0.0f});
        // Restart the growth with the scripted delta.
        child->gameObject()->SetActive(false);
        child->gameObject()->SetActive(true);
        RandomScript::Queue(0, 100, {draw});
        // Stops 0.2 s short of the growing time, and the next run ends 0.2 s past it, so the
        // change is pinned to that window.
        Seconds(wait - 0.2, 0.05);
        EXPECT_TRUE(child->gameObject()->activeSelf());
        Seconds(0.4, 0.05);
        EXPECT_FALSE(child->gameObject()->activeSelf()) << "draw " << draw;
        BaseDotElement* adult = OnlyOne(grown);
        ASSERT_NE(adult, nullptr) << "draw " << draw;
        EXPECT_FALSE(UnderManager(adult));
    }

    mgr->ClearAll();
    auto* sick = As<ChildrenElement>(Put(D::Children, {0, 0}));
    sick->SetToxicosis();
    EXPECT_FALSE(sick->corouGrowup.IsRunning()) << "a poisoned child never grows up";
    EXPECT_LE(sick->cntdown_lifetime, 2.0f);
    // Just longer than the 2 s that poison leaves at most.
    Seconds(2.1);
    EXPECT_FALSE(sick->gameObject()->activeSelf());
    // No adult appeared, so the child went inactive by dying and not by growing up.
    EXPECT_EQ(LiveOf(D::Male) + LiveOf(D::Female), 0);
}

TEST_F(HumanTest, OldHumansDieAfterTheirTime) {
    auto* old = As<OldHumanElement>(Put(D::OldHuman, {0, 0}));
    ASSERT_NE(old, nullptr);
    const float delta = old->deltaTimeDied;
    // Scripts the lowest value of the range, so death is due at timeDied minus delta. Switching
    // the object off and on makes it draw again.
    RandomScript::Queue(-delta, delta, {-delta});
    old->gameObject()->SetActive(false);
    old->gameObject()->SetActive(true);
    const double due = old->timeDied - delta;
    Seconds(due - 0.2, 0.05);
    EXPECT_TRUE(old->gameObject()->activeSelf());
    Seconds(0.4, 0.05);
    EXPECT_FALSE(old->gameObject()->activeSelf());
    EXPECT_EQ(mgr->cnt_human_element, 0);
}

} // namespace
