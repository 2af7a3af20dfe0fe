/*
 * Checks what ends, shortens or renews the life of the creatures: water, dry land, fire, acid,
 * thunder, poison and food. Each test places creatures and props through the shared fixture,
 * advances the game by frames or seconds, then reads the countdown fields or whether the object is
 * still active. Random values are queued per range beforehand, so the expected lives are exact
 * numbers. Tests that loop over cases first clear the manager and remove their props themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MainGame/Scripts/DotElement/Base4legAnimal.h"
#include "MainGame/Scripts/DotElement/BaseHuman.h"
#include "MainGame/Scripts/DotElement/FishElement.h"
#include "MainGame/Scripts/DotElement/LadyBugElement.h"
#include "MainGame/Scripts/Utils/EnumTable.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/LifeBox/CreatureFixture.h"

namespace {

using D = DotElementType;
using Engine::RandomScript;

class AnimalLifeTest : public CreatureFixture {
protected:
    // A static drop of water whose point probe sees it, clear of the body.
    Engine::GameObject* WaterAbove(glm::vec2 at) {
        return Prop("water", "liquid", at + glm::vec2(0, 0.3f), 0.03f, Engine::RigidbodyType2D::Static);
    }
    // The manager's lists hold transforms, so the object is looked up by its transform.
    bool Listed(const std::vector<Engine::Transform*>& list, Engine::GameObject* go) {
        return std::find(list.begin(), list.end(), go->transform()) != list.end();
    }
};

TEST_F(AnimalLifeTest, LifeIsDrawnOnArrivalAndRenewedUnlessPoisoned) {
    // Values are handed out in queue order, so the dog must be placed first to get -2 and the cat
    // second to get +2.
    RandomScript::Queue(-2.0f, 2.0f, {-2.0f, 2.0f});
    auto* dog = As<BaseAnimal>(Put(D::Dog, {-1, 0}));
    auto* cat = As<BaseAnimal>(Put(D::Cat, {1, 0}));
    ASSERT_TRUE(dog && cat);
    EXPECT_FLOAT_EQ(dog->cntdown_lifetime, dog->lifeTime - 2);
    EXPECT_FLOAT_EQ(cat->cntdown_lifetime, cat->lifeTime + 2);

    RandomScript::Queue(-1.0f, 1.0f, {0.5f});
    dog->ResetLifetime();
    EXPECT_FLOAT_EQ(dog->cntdown_lifetime, dog->lifeTime + 0.5f);
    // The poisoned cat has to keep its 3 s, so this reset must leave the countdown alone
    // altogether.
    cat->isToxicosis = true;
    cat->cntdown_lifetime = 3;
    cat->ResetLifetime();
    EXPECT_FLOAT_EQ(cat->cntdown_lifetime, 3) << "poison is not cured by a reset";
}

TEST_F(AnimalLifeTest, WaterDrainsEveryFrameEvenWhileTheGameStandsStill) {
    struct Case {
        D kind;
        double timeScale, dt;
        float life;
        int goneOnFrame;  // 0: still alive after 400 frames
    };
    // The frame numbers fit a loss of 0.08 per frame on top of the running clock. With the clock
    // stopped, 1 / 0.08 = 12.5, so the dog is gone on frame 13. At 90 frames a second each frame
    // costs 0.08 + 0.0111, and 30 / 0.0911 gives about 329.3, so frame 330. The loss itself must
    // not be scaled by frame time or time scale.
    const Case cases[] = {
        {D::Dog, 0.0, 1.0 / 60, 1.0f, 13},
        {D::Dog, 1.0, 1.0 / 90, 30.0f, 330},
        {D::Ladybug, 0.0, 1.0 / 60, 1.0f, 0},  // ladybugs do not drown
    };
    for (const Case& c : cases) {
        mgr->ClearAll();
        Engine::Time::SetTimeScale(c.timeScale);
        // Boxed in, so the dog stands still by the water.
        Engine::GameObject* left = Wall({-0.6f, 0}, {0.1f, 1});
        Engine::GameObject* right = Wall({0.6f, 0}, {0.1f, 1});
        Engine::GameObject* water = WaterAbove({0, 0});
        Engine::GameObject* go = Put(c.kind, {0, 0});
        As<BaseAnimal>(go)->cntdown_lifetime = c.life;
        int gone = 0;
        for (int frame = 1; frame <= 400 && !gone; ++frame) {
            Step(c.dt);
            if (!go->activeSelf()) gone = frame;
        }
        EXPECT_EQ(gone, c.goneOnFrame) << EnumNames::ToString(c.kind) << " at time scale " << c.timeScale;
        EXPECT_EQ(LiveOf(D::Ash), 0) << "drowning leaves no ash";
        // The walls and the water are taken away by hand, and the time scale goes back to 1 before
        // the last step, so the next case starts without them.
        for (auto* o : {left, right}) Engine::Object::Destroy(o);
        SimplePool::Despawn(water);
        Engine::Time::SetTimeScale(1);
        Step();
    }
}

TEST_F(AnimalLifeTest, AFishOutOfWaterDiesAndAWaterContactRenewsIt) {
    auto* dry = As<FishElement>(Put(D::GoldFish, {-1, 1}));
    auto* wet = As<FishElement>(Put(D::GoldFish, {1, 1}));
    ASSERT_TRUE(dry && wet);
    const float onLand = dry->lifeTimeInLand;
    // Stops one second before both fish would die. The water then touches only the right one, and
    // the further 1.2 s carries the dry fish past its limit while the other has started afresh.
    Seconds(onLand - 1);
    Prop("water", "liquid", {1.04f, 1});
    Frames(3);
    EXPECT_NEAR(wet->cntTimeInLand, onLand, 0.1f);
    Seconds(1.2);
    EXPECT_FALSE(dry->gameObject()->activeSelf());
    EXPECT_TRUE(wet->gameObject()->activeSelf());
}

TEST_F(AnimalLifeTest, FireAcidAndThunderBurnCreaturesToAshWhileThereIsRoom) {
    struct Case {
        D kind;
        const char* tag;
        const char* layer;
        int counted;
    };
    std::vector<Case> cases;
    for (D kind : {D::Cat, D::Male}) {
        for (auto [tag, layer] : {std::pair{"fire", "fire"}, {"acid", "element"}, {"thunder", "fire"}}) {
            // The two counts sit on either side of the limit: at 749 there is room for one more
            // element, at 750 there is none. The creature dies in both cases; only the ash depends
            // on the room.
            for (int counted : {749, 750}) cases.push_back({kind, tag, layer, counted});
        }
    }
    for (const Case& c : cases) {
        mgr->ClearAll();
        Engine::GameObject* creature = Put(c.kind, {0, 0});
        Engine::GameObject* burner = Prop(c.tag, c.layer, {0.08f, 0});
        // Set after the creature and the burner are placed, so that placing them cannot shift the
        // count the case asks for.
        mgr->cnt_dot_element = c.counted;
        Frames(3);
        const std::string what = std::string(EnumNames::ToString(c.kind)) + " + " + c.tag + " at " + std::to_string(c.counted);
        EXPECT_FALSE(creature->activeSelf()) << what;
        EXPECT_TRUE(burner->activeSelf()) << what << ": the burner stays";
        EXPECT_EQ(LiveOf(D::Ash), c.counted < 750 ? 1 : 0) << what;
        // The burner outlives the creature and would otherwise burn the next one placed at the
        // same spot.
        SimplePool::Despawn(burner);
    }
}

TEST_F(AnimalLifeTest, ToxicAndVirusPoisonOnceAndCutTheLife) {
    struct Case {
        D kind;
        const char* tag;
        float lifeLeft;
        float expected;  // after the first dose
    };
    // An animal takes the drawn value whatever it had left, so a dog with 1 s ends up with 3.5. A
    // human is cut only from above 3 s: 10 becomes 1.5, but 2.5 stays.
    const Case cases[] = {
        {D::Dog, "toxic", 30, 3.5f}, {D::Dog, "virus", 1, 3.5f},  // animals: always 2..5
        {D::Female, "toxic", 10, 1.5f}, {D::Female, "virus", 2.5f, 2.5f},  // humans: only above 3 s
    };
    for (const Case& c : cases) {
        mgr->ClearAll();
        RandomScript::Clear();
        // Both ranges are queued although a case draws from only one of them; the Clear above
        // drops what the previous case left over.
        RandomScript::Queue(2.0f, 5.0f, {3.5f});
        RandomScript::Queue(1.0f, 2.0f, {1.5f});
        Engine::GameObject* go = Put(c.kind, {0, 0});
        auto* animal = As<BaseAnimal>(go);
        auto* human = As<BaseHuman>(go);
        // Animals and humans keep the countdown in separate classes. The reference binds to the
        // one the cast found, so the checks below serve both.
        float& life = animal ? animal->cntdown_lifetime : human->cntdown_lifetime;
        life = c.lifeLeft;
        Engine::GameObject* dose = Prop(c.tag, "element", {0.08f, 0});
        Frames(2);
        const std::string what = std::string(EnumNames::ToString(c.kind)) + " + " + c.tag;
        EXPECT_FALSE(dose->activeSelf()) << what;
        EXPECT_TRUE(animal ? animal->isToxicosis : human->isToxicosis) << what;
        EXPECT_TRUE(TransformUltil::FindTransformRecursive(go->transform(), "effectToxicosis")->gameObject()->activeSelf());
        EXPECT_NEAR(life, c.expected, 0.05f) << what;
        // A second dose is taken away but changes nothing.
        life = 4;
        RandomScript::Queue(2.0f, 5.0f, {2.0f});
        RandomScript::Queue(1.0f, 2.0f, {1.0f});
        Engine::GameObject* again = Prop(c.tag, "element", {-0.08f, 0});
        Frames(2);
        EXPECT_FALSE(again->activeSelf());
        EXPECT_NEAR(life, 4, 0.05f) << what << ": poisoned once";
    }
}

TEST_F(AnimalLifeTest, PetFoodIsSeenAfterASecondChasedAndEatenWithTheWholeLife) {
    RandomScript::Queue(2.0f, 3.0f, {3.0f});  // the dog's first walk waits 3 s
    auto* dog = As<Base4legAnimal>(Put(D::Dog, {0, 0}));
    Engine::GameObject* food = Put(D::PetFood, {0.6f, 0});
    ASSERT_TRUE(dog && food);
    dog->isToxicosis = true;
    // Short enough to tell a renewal from the old life, but it has to last until the dog reaches
    // the food.
    dog->cntdown_lifetime = 4.0f;
    // The dog is still in its 3 s wait, so its speed is 0 unless it has noticed the food too
    // early. The next 0.1 s takes the food past the one-second mark.
    Seconds(0.95);
    EXPECT_FALSE(Listed(mgr->listPetFoods, food)) << "hunters see food only after a second";
    EXPECT_FLOAT_EQ(Body(dog->gameObject())->velocity().x, 0);
    Seconds(0.1);
    EXPECT_TRUE(Listed(mgr->listPetFoods, food));
    Seconds(0.75);  // the next look for food, then its first chase step
    EXPECT_GT(Body(dog->gameObject())->velocity().x, 0.5f) << "the dog heads for the food";
    EXPECT_EQ(StateOf(dog->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Animator>()), "Run");
    for (int i = 0; i < 120 && food->activeSelf(); ++i) Step();
    EXPECT_FALSE(food->activeSelf()) << "eaten on contact";
    EXPECT_FALSE(Listed(mgr->listPetFoods, food));
    EXPECT_TRUE(dog->gameObject()->activeSelf());
    EXPECT_GT(dog->cntdown_lifetime, dog->lifeTime - 0.1f) << "the whole life back, poisoned or not";
    EXPECT_TRUE(dog->isToxicosis);
}

} // namespace
