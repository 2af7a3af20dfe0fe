/*
 * Checks how the creatures move and strike: choosing a side, running in steps, flying, flopping,
 * hunting and biting. Walls block the sides, queued random values fix each decision, and waits are
 * timed to end just after the expected change, so shifting a duration in the game code also shifts
 * these checks. Results are read from the body's velocity, the animator state and whether a victim
 * is still active. A queued value is used only by a draw with the same range, so the ranges
 * written here must match those in the creature code.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MainGame/Scripts/DotElement/Base4legAnimal.h"
#include "MainGame/Scripts/DotElement/BirdElement.h"
#include "MainGame/Scripts/DotElement/ChickenElement.h"
#include "MainGame/Scripts/DotElement/DinosaurElement.h"
#include "MainGame/Scripts/DotElement/FishElement.h"
#include "MainGame/Scripts/DotElement/SharkElement.h"
#include "MainGame/Scripts/DotElement/TigerElement.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "MainGame/Scripts/Utils/EnumTable.h"
#include "MainGame/Scripts/Utils/TransformUltil.h"
#include "Tests/MainGame/LifeBox/CreatureFixture.h"

namespace {

using D = DotElementType;
using Engine::RandomScript;

class AnimalMoveTest : public CreatureFixture {
protected:
    // Relies on the animator sitting on the first child of the creature.
    static Engine::Animator* AnimatorOf(Engine::GameObject* go) {
        return go->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Animator>();
    }
    static float Vx(Engine::GameObject* go) { return Body(go)->velocity().x; }
    // Walls 0.6 to the left and right of the origin, each switched on or off.
    void Sides(bool left, bool right) {
        if (!leftWall_) {
            leftWall_ = Wall({-0.6f, 0}, {0.1f, 1});
            rightWall_ = Wall({0.6f, 0}, {0.1f, 1});
        }
        leftWall_->SetActive(left);
        rightWall_->SetActive(right);
    }
    Engine::GameObject* leftWall_ = nullptr;
    Engine::GameObject* rightWall_ = nullptr;
};

TEST_F(AnimalMoveTest, ADogRunsToTheFreeSideOrByItsDraw) {
    struct Case {
        bool wallLeft, wallRight;
        int draw;  // of 0..99 when both sides are free
        float sign;
    };
    // A draw of -1 means that none is queued, because with one side blocked the free side is
    // taken. With both free, a draw below 50 goes left: 49 left, 50 right.
    const Case cases[] = {
        {false, true, -1, -1}, {true, false, -1, 1}, {false, false, 50, 1}, {false, false, 49, -1},
    };
    for (const Case& c : cases) {
        mgr->ClearAll();
        RandomScript::Clear();
        Sides(c.wallLeft, c.wallRight);
        RandomScript::Queue(2.0f, 3.0f, {2.0f});
        if (c.draw >= 0) RandomScript::Queue(0, 100, {c.draw});
        Engine::GameObject* dog = PutAtRest(D::Dog, {0, 0});
        // The first wait is queued as 2 s, so this looks 0.05 s into the run.
        Seconds(2.05);
        EXPECT_EQ(Vx(dog) > 0 ? 1.f : Vx(dog) < 0 ? -1.f : 0.f, c.sign)
            << "walls " << c.wallLeft << c.wallRight << ", draw " << c.draw;
        EXPECT_EQ(StateOf(AnimatorOf(dog)), "Run");
        const auto* drawn = TransformUltil::FindTransformRecursive(dog->transform(), "sprite")->GetComponent<Engine::SpriteRenderer>();
        ASSERT_TRUE(drawn && drawn->sprite);
        // rfind with start 0 tests for a prefix: the sprite's name must begin with the running
        // frames' path.
        EXPECT_EQ(drawn->sprite->name.rfind("Sprites/LifeBox/dog_run_", 0), 0u) << "running frames, not " << drawn->sprite->name;
        EXPECT_EQ(dog->transform()->localScale().x, c.sign > 0 ? -1.f : 1.f) << "drawn facing left";
    }
}

TEST_F(AnimalMoveTest, ABoxedDogIdlesAndLooksAgainEverySecond) {
    Sides(true, true);
    RandomScript::Queue(2.0f, 3.0f, {2.0f});
    Engine::GameObject* dog = Put(D::Dog, {0, 0});
    // The dog looks at 2 s, finds both sides blocked and looks again at 3 s. The wall goes at 2.5
    // s, so at 2.9 s the dog still stands and at 3.1 s it moves.
    Seconds(2.5);
    EXPECT_EQ(StateOf(AnimatorOf(dog)), "Idle");
    EXPECT_FLOAT_EQ(Vx(dog), 0);
    rightWall_->SetActive(false);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(Vx(dog), 0) << "the next look is 1 s after the last";
    Seconds(0.2);
    EXPECT_GT(Vx(dog), 0);
}

TEST_F(AnimalMoveTest, TheStepCountIsDrawnAgainAtEveryStep) {
    Sides(false, true);
    RandomScript::Queue(2.0f, 3.0f, {2.0f});
    // Before the first step 0 is compared with 5 and the dog goes; before the second, 1 is
    // compared with 1 and it stops. One step of 0.3 s from 2 s on is over by the check at 2.45 s,
    // while five would last until 3.5 s.
    RandomScript::Queue(5, 10, {5, 1});  // a count drawn once would give 5 steps
    Engine::GameObject* dog = Put(D::Dog, {0, 0});
    Seconds(2.05);
    EXPECT_EQ(StateOf(AnimatorOf(dog)), "Run");
    Seconds(0.4);
    EXPECT_EQ(StateOf(AnimatorOf(dog)), "Idle");
}

TEST_F(AnimalMoveTest, AChickenBlockedOnTheRightFliesLeftButRunsRightFirst) {
    // Draws below 30 fly and the others run. Only the right side is blocked, yet the run still
    // sets off to the right; the flight takes the free side.
    for (auto [draw, state, sign] : {std::tuple{29, "Fly", -1.f}, {30, "Run", 1.f}}) {
        mgr->ClearAll();
        RandomScript::Clear();
        Sides(false, true);
        RandomScript::Queue(0, 100, {draw});
        Engine::GameObject* chicken = PutAtRest(D::Chicken, {0, 0});
        Seconds(3.05);
        EXPECT_EQ(StateOf(AnimatorOf(chicken)), state) << "draw " << draw;
        EXPECT_EQ(Vx(chicken) > 0 ? 1.f : -1.f, sign) << "draw " << draw;
    }
}

TEST_F(AnimalMoveTest, StrikersRoarOrAttackByTheirDraws) {
    struct Case {
        D kind;
        std::vector<int> draws;
        const char* state;
    };
    // The first draw decides on a strike: below 65 for the dinosaur, below 75 for the tiger. A
    // striking dinosaur draws again and roars below 30, otherwise attacks. The values sit on both
    // sides of each limit.
    const Case cases[] = {
        {D::Dinosaur, {64, 29}, "Roar"}, {D::Dinosaur, {64, 30}, "Attack"}, {D::Dinosaur, {65}, "Walk"},  // no strike: straight back to walking
        {D::Tiger, {74}, "Attack"},      {D::Tiger, {75}, "Run"},
    };
    for (const Case& c : cases) {
        mgr->ClearAll();
        RandomScript::Clear();
        Sides(false, true);  // goes left: no side draw
        const bool dino = c.kind == D::Dinosaur;
        RandomScript::Queue(0.5f, 1.5f, {0.5f});  // the tiger's first wait
        // The count is drawn again before each step: 0 is below 1, so one step is made, then 1 is
        // not below 0 and the walk ends.
        RandomScript::Queue(5, 10, {1, 0});        // one step to the left
        // The rest is drawn from a different range for each kind, 0.5 to 1 or 0 to 1, and is
        // queued at its shortest.
        RandomScript::Queue(dino ? 0.5f : 0.0f, 1.0f, {dino ? 0.5f : 0.0f});
        for (int d : c.draws) RandomScript::Queue(0, 100, {d});
        Engine::GameObject* go = PutAtRest(c.kind, {0, 0});
        // First wait, one 0.3 s step, the rest, then the strike draw.
        Seconds((dino ? 3.0 : 0.5) + 0.3 + (dino ? 0.5 : 0.0) + 0.1);
        EXPECT_EQ(StateOf(AnimatorOf(go)), c.state) << EnumNames::ToString(c.kind) << " " << c.draws[0];
    }
}

TEST_F(AnimalMoveTest, BitesTakeTheNearestOtherBodyAndSpareTheirKin) {
    struct Case {
        D biter;
        std::vector<const char*> victims;  // nearest first
        std::vector<int> draws;           // for the second and further victims
        std::vector<bool> gone;
    };
    // The nearest victim is bitten without a draw; further ones go at a draw below 10, so 9 kills
    // and 10 spares. Kin in the nearest place is spared and does not pass the sure bite on: the
    // second victim still needs its draw. A tiger spares dinosaurs as well as tigers, in whatever
    // place they stand.
    const Case cases[] = {
        {D::Dinosaur, {"", "", ""}, {9, 10}, {true, true, false}},
        {D::Dinosaur, {"dinosaur", "", ""}, {9, 10}, {false, true, false}},
        {D::Tiger, {"tiger", "dinosaur", ""}, {9, 9}, {false, false, true}},
        {D::Tiger, {"dinosaur"}, {}, {false}},
    };
    for (const Case& c : cases) {
        mgr->ClearAll();
        RandomScript::Clear();
        Engine::GameObject* go = Put(c.biter, {0, 0});
        auto* dino = As<DinosaurElement>(go);
        auto* tiger = As<TigerElement>(go);
        Engine::Transform* point = dino ? dino->trPointAttack : tiger->trPointAttack;
        ASSERT_NE(point, nullptr);
        const glm::vec3 p = point->position();
        // The biter's own box lies nearer the point than any victim: it must not take the bite.
        std::vector<Engine::GameObject*> victims;
        for (size_t i = 0; i < c.victims.size(); ++i) {
            // The victims stand to the left of the attack point at 0.06, 0.09 and 0.12, so the
            // list order is the order of distance. Static bodies keep it that way.
            victims.push_back(Prop(c.victims[i], "animal", {p.x - 0.06f - 0.03f * float(i), p.y + 0.02f}, 0.01f,
                                   Engine::RigidbodyType2D::Static));
        }
        for (int d : c.draws) RandomScript::Queue(0, 100, {d});
        auto* animal = As<BaseAnimal>(go);
        animal->cntdown_lifetime = 1;
        // Called directly, without stepping the game, so only this one bite can have changed the
        // victims and the life.
        if (dino) dino->CheckAttack();
        else tiger->CheckAttack();
        for (size_t i = 0; i < victims.size(); ++i) {
            EXPECT_EQ(!victims[i]->activeSelf(), bool(c.gone[i])) << EnumNames::ToString(c.biter) << " victim " << i;
        }
        EXPECT_TRUE(go->activeSelf());
        // A renewed life is the full one plus a draw from -1 to 1, so at least lifeTime - 1; the
        // countdown was set to 1 just before.
        EXPECT_GT(animal->cntdown_lifetime, animal->lifeTime - 1.01f) << "a bite renews the life, spared or not";
        EXPECT_EQ(LiveOf(D::Ash), 0);
        for (auto* v : victims) SimplePool::Despawn(v);
    }
}

TEST_F(AnimalMoveTest, TheAttackClipBitesAtItsStrikeFrame) {
    Engine::GameObject* go = Put(D::Dinosaur, {0, 0});
    const glm::vec3 p = As<DinosaurElement>(go)->trPointAttack->position();
    Engine::GameObject* victim = Prop("", "human", {p.x - 0.05f, p.y}, 0.02f, Engine::RigidbodyType2D::Static);
    // Starts the clip from its beginning, without waiting for a strike draw. The bite must fall
    // between 0.2 and 0.4 s into it.
    AnimatorOf(go)->Play("Attack", 0, 0);
    Seconds(0.2);
    EXPECT_TRUE(victim->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(victim->activeSelf());
}

TEST_F(AnimalMoveTest, AFishOnDryGroundFlopsOverTwentyFramesThenWaits) {
    // Side draw 50: right; a straight-up flop of speed 1.
    RandomScript::Queue(0, 100, {50});
    RandomScript::Queue(-1.0f, 1.0f, {0.0f});
    RandomScript::Queue(0.9f, 1.5f, {1.0f});
    RandomScript::Queue(0.5f, 2.0f, {1.0f});
    Wall({0, -0.09f}, {0.6f, 0.04f});  // just under the probe, not touching the fish
    Engine::GameObject* fish = Put(D::GoldFish, {0, 0});
    // Sampled before the first step too, because the stroke may already be set on arrival.
    std::vector<float> speeds{Body(fish)->velocity().y};
    for (int i = 0; i < 24; ++i) {
        Step();
        speeds.push_back(Body(fish)->velocity().y);
    }
    // The first stroke may be set on arrival or on the first frame.
    const size_t first = speeds[0] > 0.5f ? 0 : 1;
    // The drawn speed of 1 loses 0.03 per frame: 0.97 on the first and 0.97 - 0.03 * 19 = 0.40 on
    // the twentieth. The remaining samples stay at that last value.
    for (int f = 0; f < FishElement::kStrokeFrames; ++f) {
        EXPECT_NEAR(speeds[first + f], 0.97f - 0.03f * f, 1e-4f) << "frame " << f;
    }
    for (size_t i = first + FishElement::kStrokeFrames; i < speeds.size(); ++i) EXPECT_NEAR(speeds[i], 0.40f, 1e-4f);
    EXPECT_EQ(fish->transform()->localScale().x, -1.f) << "draw 50 faces right";
}

TEST_F(AnimalMoveTest, SharksHuntGoldFishOnceTheyAreListedAndOnlyPlayTheirAttack) {
    auto* shark = As<SharkElement>(Put(D::Shark, {-1.5f, 1}));
    Engine::GameObject* food = Put(D::PetFood, {1.5f, 1.5f});
    Engine::GameObject* fish = Put(D::GoldFish, {1.5f, -1});
    ASSERT_TRUE(shark && food && fish);
    Seconds(1.2);
    // Pet food is listed after 1 s and gold fish after 1.5 s, so at 1.2 s the food is the only
    // target. At 1.6 s the fish is chosen although it was placed farther away, about 3.6 against
    // 3.0, so the kind of prey outranks distance.
    EXPECT_EQ(shark->FindTargetFood(), food->transform()) << "no gold fish is listed before 1.5 s";
    Seconds(0.4);
    EXPECT_EQ(shark->FindTargetFood(), fish->transform());

    mgr->ClearAll();
    auto* hunter = As<SharkElement>(Put(D::Shark, {0, 0}));
    Engine::GameObject* prey = Put(D::GoldFish, {0.22f, 0});
    Frames(3);
    // The attack plays on animator layer 1, apart from the states on layer 0 that the other tests
    // read.
    EXPECT_EQ(StateOf(AnimatorOf(hunter->gameObject()), 1), "Attack");
    EXPECT_TRUE(prey->activeSelf()) << "the gold fish lives";
}

TEST_F(AnimalMoveTest, BirdsEatLadybugsAndFlyTheLastDirectionWhenAllAreBlocked) {
    auto* bird = As<BirdElement>(Put(D::Bird, {1, 1}));
    Engine::GameObject* bug = Put(D::Ladybug, {1.08f, 1});
    bird->cntdown_lifetime = 1;
    Frames(3);
    EXPECT_FALSE(bug->activeSelf());
    EXPECT_GT(bird->cntdown_lifetime, bird->lifeTime - 1.01f);

    mgr->ClearAll();
    RandomScript::Clear();
    // Walls all round within 0.3: five draws, every one blocked; the last is flown.
    Wall({0, 0.2f}, {0.5f, 0.04f});
    Wall({0, -0.2f}, {0.5f, 0.04f});
    Wall({0.2f, 0}, {0.04f, 0.5f});
    Wall({-0.2f, 0}, {0.04f, 0.5f});
    // The last point is (0.2, 0.2) whichever coordinate is drawn first.
    RandomScript::Queue(-1.0f, 1.0f, {0.5f, 0, -0.5f, 0, 0, 0.5f, 0, -0.5f, 0.2f, 0.2f});
    // The flight velocity is the drawn point times this speed, without making the point a unit
    // vector: 0.2 * 1.5 = 0.3 on each axis.
    RandomScript::Queue(1.2f, 1.8f, {1.5f});
    Engine::GameObject* boxed = Put(D::Bird, {0, 0});
    // Nothing left over means that placing the bird used up all five points and one speed, so no
    // sixth try was made and no blocked try ended the search early.
    EXPECT_EQ(RandomScript::Pending(), 0);
    const glm::vec2 v = Body(boxed)->velocity();
    EXPECT_NEAR(v.x, 0.3f, 1e-4f);
    EXPECT_NEAR(v.y, 0.3f, 1e-4f);
}

TEST_F(AnimalMoveTest, AHunterOnTopOfItsTargetSetsNoVelocity) {
    // A listed bug right where the bird is, and a first flight of zero length: the bird stays on
    // it. A unit vector of a zero difference would hand NaN to the physics.
    Engine::GameObject* bug = Engine::GameObject::Create("bug");
    bug->transform()->SetPosition({0.5f, 0.5f, 0});
    // The bare object has no creature script to list it, so it is entered by hand and the list is
    // emptied by hand at the end.
    mgr->listBugs.push_back(bug->transform());
    RandomScript::Queue(-1.0f, 1.0f, {0.0f, 0.0f});
    Engine::GameObject* bird = PutAtRest(D::Bird, {0.5f, 0.5f});
    Body(bird)->SetVelocity({0, 0});
    Seconds(2);
    const glm::vec2 v = Body(bird)->velocity();
    // NaN is unequal to everything, itself included, so this exact comparison fails if the zero
    // difference was normalised.
    EXPECT_EQ(v, glm::vec2(0, 0));
    EXPECT_NEAR(bird->transform()->position().x, 0.5f, 1e-4f);
    mgr->listBugs.clear();
}

} // namespace
