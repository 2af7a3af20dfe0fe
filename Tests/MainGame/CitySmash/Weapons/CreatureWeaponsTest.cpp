/*
 * Drives the creature-like weapons, a swinging tail part and the dragon's flames through their
 * public handlers and checks what they do to pieces, debris, cars and animals. A typical test
 * builds a pooled template, tunes its fields, spawns an instance through SimplePool, then steps
 * the world with Fixed or Seconds and reads the state left behind. Contacts are often handed
 * straight to OnTriggerEnter, OnTriggerStay or OnCollisionEnter, so the outcome does not hang on
 * where the bodies meet. Random integers are scripted through CityDraws where a result depends on
 * them. Pushes show up in a velocity after a following step, which is why a Fixed call sits
 * between a blow and its check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Physics3D/Collision.h"
#include "Engine/Physics3D/SphereCollider.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/Weapons/BlackHoleControllerCTS.h"
#include "MainGame/Scripts/CitySmash/Weapons/DampTail.h"
#include "MainGame/Scripts/CitySmash/Weapons/FireDragonController.h"
#include "MainGame/Scripts/CitySmash/Weapons/FlameDragonParticleController.h"
#include "MainGame/Scripts/CitySmash/Weapons/RhinoController.h"
#include "MainGame/Scripts/CitySmash/Weapons/TornadoController.h"
#include "MainGame/Scripts/Utils/SimplePool.h"
#include "Tests/MainGame/CitySmash/Weapons/WeaponTargetsFixture.h"

namespace {

using namespace CitySmash;

// The rhino's states: its body on layer 0, the horn's swing on layer 1.
constexpr const char* kRhinoAnimator = R"({"layers": [
    {"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": {"length": 1, "loop": true, "curves": []}},
        {"name": "Run", "clip": {"length": 1, "loop": true, "curves": []}},
        {"name": "TakeDamage", "clip": {"length": 1, "loop": false, "curves": []}},
        {"name": "WalkBack", "clip": {"length": 1, "loop": true, "curves": []}}]},
    {"name": "Attack", "weight": 1, "defaultState": "None", "states": [
        {"name": "None", "clip": {"length": 1, "loop": true, "curves": []}},
        {"name": "Attack", "clip": {"length": 0.5, "loop": false, "curves": []}}]}]})";

// The comparison is strict, and a NaN in either vector makes it false, so EXPECT_TRUE(Near(...))
// also fails on NaN.
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) { return glm::distance(a, b) < eps; }

// Adds template building and typed spawning to the fixture's world of targets. The templates live
// in the fixture object, so they last for the whole test body.
class CreatureWeaponsTest : public WeaponTargetsFixture {
protected:
    // A pooled template with a body (kinematic unless `dynamic`), a trigger ball and T.
    template <class T>
    std::shared_ptr<Engine::GameObject> Template(bool dynamic = false, float ball = 0.5f) {
        // The running count keeps the names apart within one test: creature0, creature1 and so on.
        auto t = Engine::GameObject::CreateTemplate("creature" + std::to_string(templates.size()));
        t->SetLayer(Layer("Weapon"));
        auto* body = t->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(!dynamic);
        body->SetUseGravity(false);
        auto* col = t->AddComponent<Engine::SphereCollider>();
        col->SetRadius(ball);
        // Solid and dynamic go together here: a kinematic creature gets a trigger, while the
        // dynamic rhino gets a ball that really collides.
        col->SetIsTrigger(!dynamic);
        t->AddComponent<T>();
        // Callers often pass the result of Template straight to Spawn as a temporary. This second
        // owner keeps the template alive after that statement ends.
        templates.push_back(t);
        return t;
    }
    template <class T>
    T* Spawn(const std::shared_ptr<Engine::GameObject>& t, glm::vec3 at) {
        // glm takes w first, so this is the identity rotation: a spawned creature looks along +z
        // with its right axis on +x.
        return SimplePool::Spawn(t, at, glm::quat(1, 0, 0, 0))->GetComponent<T>();
    }
    // Every integer draw comes out at its lowest.
    static void LowestInts() {
        // The upper bound is ignored, so a draw between lo and hi gives lo. Tests call this after
        // spawning when the draws made during the spawn do not matter to them.
        CityDraws::ScriptIntsForTesting([](int lo, int) { return lo; });
    }
    std::vector<std::shared_ptr<Engine::GameObject>> templates;
};

TEST_F(CreatureWeaponsTest, TheTornadoWandersNearTheCentreAndLeavesAfterItsTime) {
    auto t = Template<TornadoController>();
    // The values are set on the template before the spawn, so the instance starts with them
    // already in place.
    t->GetComponent<TornadoController>()->speed = 40;
    t->GetComponent<TornadoController>()->timeActive = 4;
    auto* tornado = Spawn<TornadoController>(t, {40, 0, 40});
    // The farthest corner of the 12 by 12 limit, (-12, -12), is about 73.5 away from (40, 40). At
    // speed 40 that takes roughly 1.84 s, so 2 s is enough for any first point.
    Seconds(2);  // long enough to reach its first point
    for (int i = 0; i < 100; ++i) {
        Fixed();
        const glm::vec3 p = tornado->transform()->position();
        // The limit holds for x and z separately, a square and not a circle. The extra 0.001
        // absorbs float rounding. The 100 steps of 0.02 s cover 2 s of wandering.
        ASSERT_LE(std::abs(p.x), 12.001f);
        ASSERT_LE(std::abs(p.z), 12.001f);
    }
    Seconds(9.8);  // 13.8 s in: 4 + 8 passed at 12
    EXPECT_FALSE(tornado->gameObject()->activeSelf());
}

// Feeds a fixed series of stay reports by hand to show how the counter thins out the pushes. With
// the counter drawn as 2, a push is followed by two skipped reports, whichever collider they come
// from.
TEST_F(CreatureWeaponsTest, TheTornadoPushesOnceEveryFewStayReportsAcrossAllContacts) {
    GroupFractionController* piece = SettledPiece({30, 0, 0});
    Engine::GameObject* debris = Loose("debris", {0, 1, 5});
    BaseAnimalController* animal = Animal({0, 1, -5});
    Fixed();  // the bodies join the world
    auto* tornado = Spawn<TornadoController>(Template<TornadoController>(), {0, 0, 0});
    LowestInts();  // counter 2, damage 5, lift 10, pull 20
    auto* pieceCol = piece->GetComponent<Engine::Collider>();
    auto* debrisCol = debris->GetComponent<Engine::Collider>();
    // Reports 1, 4 and 7 push: the piece, the debris, the piece.
    for (Engine::Collider* c : {pieceCol, debrisCol, pieceCol, debrisCol, pieceCol, pieceCol, pieceCol}) {
        tornado->OnTriggerStay(c);
    }
    // The piece receives reports 1 and 7 at 5 damage apiece, hence 10. Report 4 belongs to the
    // debris, and reports 3, 5 and 6 on the piece fall in the skipped gaps.
    EXPECT_FLOAT_EQ(piece->cntDamage, 10);
    // The push on the debris was made outside a step, so the world has to advance before the
    // velocity shows it.
    Fixed(3);
    EXPECT_GT(debris->GetComponent<Engine::Rigidbody>()->velocity().y, 0.1f);
    // An animal walking in dies.
    tornado->OnTriggerEnter(animal->GetComponent<Engine::Collider>());
    EXPECT_TRUE(animal->isDead());
}

TEST_F(CreatureWeaponsTest, TheTornadoStopsACarWithoutFireAndDrawsItsBodyInAndUp) {
    BaseCarController* car = Car({5, 1, 0});
    // A heavy car moves as a light one would: the push is an acceleration.
    car->GetComponent<Engine::Rigidbody>()->SetMass(10);
    Fixed();
    auto* tornado = Spawn<TornadoController>(Template<TornadoController>(), {0, 0, 0});
    LowestInts();  // lift 20
    // The contact is with the car's body part, yet the stop and the push are read from the car
    // itself, so the handler has to find its way from the part to its controller.
    tornado->OnTriggerStay(CarBody(car)->GetComponent<Engine::Collider>());
    EXPECT_TRUE(car->isStoped);
    EXPECT_EQ(state->cntFireEffectInScene, 0) << "a tornado's car does not burn";
    Fixed();
    // (tornado.x - car.x, 20, tornado.z - car.z) for one 0.02 s step, on the car's own body.
    const glm::vec3 v = car->GetComponent<Engine::Rigidbody>()->velocity();
    // The expected velocity is (-0.1, 0.4, 0). Treated as a plain force on mass 10 it would be a
    // tenth of that, (-0.01, 0.04, 0), which lies well outside the 0.02 tolerance.
    EXPECT_TRUE(Near(v, glm::vec3(-5, 20, 0) * 0.02f, 0.02f)) << v.x << "," << v.y << "," << v.z;
}

// Follows one hole through opening, swallowing and restart on a single running clock, so the order
// of the waits matters. About 1.18 s have passed when the restart comes, short of the 3 s active
// time, so it is the restart that puts the hole away.
TEST_F(CreatureWeaponsTest, TheBlackHoleKillsWhatIsInsideAsItOpensAndSwallowsWhatDriftsIn) {
    // Close to the ground slab, so the hole's debris query reaches both animals.
    BaseAnimalController* early = Animal({3, 1, 0});
    auto t = Template<BlackHoleControllerCTS>();
    auto* settings = t->GetComponent<BlackHoleControllerCTS>();
    settings->radius = 6;
    settings->durationScale = 0.5f;
    settings->timeActive = 3;
    auto* hole = Spawn<BlackHoleControllerCTS>(t, {0, 1, 0});
    // The hole starts at zero size and grows, so the scale tells how far the opening has gone.
    EXPECT_EQ(hole->transform()->localScale(), glm::vec3(0));
    // The opening has not been checked as finished at 0.24 s; full size is checked at 0.54 s. The
    // animal 3 from the centre must die during the growth, not after it.
    Seconds(0.24);
    EXPECT_TRUE(early->isDead());
    Seconds(0.3);
    EXPECT_TRUE(Near(hole->transform()->localScale(), glm::vec3(1), 1e-3f));

    // A wide animal whose near face is 1 from the centre: swallowed by its closest point, alive.
    BaseAnimalController* late = Animal({0, 1, 5}, {10, 1, 8});
    const glm::vec3 start = late->transform()->position();
    Fixed(2);
    EXPECT_FALSE(late->gameObject()->activeSelf());
    // Swallowing switches the object off without marking it dead, unlike the kill during the
    // opening.
    EXPECT_FALSE(late->isDead());
    // A car drawn in goes whole, wheels and all, and stands still no more once it is back.
    BaseCarController* car = Car({-3.5f, 1, 0});
    const glm::vec3 carStart = car->transform()->position();
    // 30 steps are 0.6 s, time for the pull to bring the car from 3.5 away into the hole.
    Fixed(30);
    EXPECT_FALSE(car->gameObject()->activeSelf());
    // activeSelf reads the part's own flag. The car is switched off at its root and its parts stay
    // on, so switching the root back on restores the whole car.
    EXPECT_TRUE(CarBody(car)->activeSelf());
    // They are the map's, so the restart brings them back where they started.
    events->onRestartCityDestroy.Invoke();
    EXPECT_TRUE(late->gameObject()->activeSelf());
    EXPECT_TRUE(Near(late->transform()->position(), start));
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_TRUE(Near(car->transform()->position(), carStart));
    EXPECT_FALSE(car->isStoped);
    EXPECT_FALSE(hole->gameObject()->activeSelf());
}

// Checks the bite radius at its turning point. For a radius of 20, bite n is n wide up to 19; bite
// 20 would equal the radius and gives 0, and so does the one after it.
TEST_F(CreatureWeaponsTest, TheBlackHoleBitesWiderUntilTheNextBiteWouldReachItsRadius) {
    for (auto [n, r] : {std::pair{1, 1.0f}, {2, 2.0f}, {19, 19.0f}, {20, 0.0f}, {21, 0.0f}}) {
        EXPECT_NEAR(BlackHoleControllerCTS::BiteRadius(20, n), r, 1e-4f) << n;
    }
}

TEST_F(CreatureWeaponsTest, TheBlackHolePutsOutADebrisFireButLeavesOtherChildren) {
    Engine::GameObject* plain = Loose("debris", {1, 1, 0});
    // An ordinary child, hung on the debris to show that swallowing the parent does not strip it.
    Engine::GameObject::Create("Wheel", plain->transform());
    auto* hole = Spawn<BlackHoleControllerCTS>(Template<BlackHoleControllerCTS>(), {0, 1, 0});
    hole->radius = 5;
    Seconds(0.3);
    EXPECT_FALSE(plain->activeSelf());
    // ASSERT stops the test if the child is gone, since GetChild(0) on the next line needs one.
    // The flag then rules out a child that is still counted but already marked for destruction.
    ASSERT_EQ(plain->transform()->childCount(), 1);
    EXPECT_FALSE(plain->transform()->GetChild(0)->gameObject()->IsDestroying());
}

// Walks the blow counter down from 2 by hand-made contacts: the tree breaks for nothing, two
// building pieces cost one blow apiece, and the fourth contact finds none left. The second half
// checks the longer timer that applies when that last contact never comes.
TEST_F(CreatureWeaponsTest, TheRhinoCountsBlowsPerContactAndLeavesOnceTheyAreUsedUp) {
    GroupFractionController* tree = SettledPiece({20, 0, 0});
    tree->isTree = true;
    GroupFractionController* a = SettledPiece({20, 0, 5});
    GroupFractionController* b = SettledPiece({20, 0, 10});
    GroupFractionController* c = SettledPiece({20, 0, 15});
    auto* rhino = Spawn<RhinoController>(Template<RhinoController>(true), {0, 3, 0});
    rhino->maxAttack = 2;
    // maxAttack was changed after the spawn, so the counter still holds the old value. Switching
    // the object off and on runs its enabling again, which fills cntAttack from maxAttack; the
    // ASSERT confirms it.
    rhino->gameObject()->SetActive(false);
    rhino->gameObject()->SetActive(true);
    ASSERT_EQ(rhino->cntAttack, 2);

    rhino->OnCollisionEnter(HitBy(tree->gameObject()));
    EXPECT_TRUE(tree->isBreaked);
    EXPECT_EQ(rhino->cntAttack, 2);
    rhino->OnCollisionEnter(HitBy(a->gameObject()));
    EXPECT_TRUE(a->isBreaked);
    EXPECT_TRUE(rhino->isStop);
    EXPECT_EQ(rhino->cntAttack, 1);
    // Backing off, a second piece still costs a blow.
    rhino->OnCollisionEnter(HitBy(b->gameObject()));
    EXPECT_TRUE(b->isBreaked);
    EXPECT_EQ(rhino->cntAttack, 0);
    // Used up: the next building contact schedules the leave, and breaks nothing.
    Seconds(1);
    rhino->OnCollisionEnter(HitBy(c->gameObject()));
    EXPECT_TRUE(rhino->isMoveOut);
    EXPECT_FALSE(c->isBreaked);
    // The leave comes 15 s after the last contact: still there at 14.9, gone at 15.1. Only about
    // 16 s have passed since the spawn, so the 30 s timer cannot be the cause.
    Seconds(14.9);
    EXPECT_TRUE(rhino->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(rhino->gameObject()->activeSelf());

    // Without that contact it leaves 30 s after it came.
    rhino = Spawn<RhinoController>(Template<RhinoController>(true), {0, 3, 0});
    // A new rhino with no contacts, checked on both sides of 30 s: present at 29.9, gone at 30.1.
    Seconds(29.9);
    EXPECT_TRUE(rhino->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(rhino->gameObject()->activeSelf());
}

// Uses fragment speed to tell a piece that is merely broken from one that is also blasted, and the
// animator's two layers to tell a hurt body from a swinging horn.
TEST_F(CreatureWeaponsTest, OnlyTheFirstBlowOfABackOffBlastsAndAUsedUpRhinoAttacks) {
    // Two pieces beside the rhino, both within the blow's blast radius of 5.
    GroupFractionController* first = SettledPiece({3, 0, 0});
    GroupFractionController* second = SettledPiece({-3, 0, 0});
    GroupFractionController* third = SettledPiece({0, 0, 10});
    auto t = Template<RhinoController>(true);
    // The animated model is a child of the template and must be there before the spawn, so that
    // the instance gets its own copy and can find its animator.
    Engine::GameObject* model = Engine::GameObject::Create("Model", t->transform());
    model->AddComponent<Engine::Animator>()->SetController(Engine::AnimatorController::Parse(kRhinoAnimator));
    auto* rhino = Spawn<RhinoController>(t, {0, 1, 0});
    rhino->maxAttack = 2;
    rhino->gameObject()->SetActive(false);
    rhino->gameObject()->SetActive(true);
    auto* animator = rhino->m_animator;
    ASSERT_NE(animator, nullptr);
    // The fastest fragment stands for the piece: one quick fragment is enough to show a blast, and
    // a low maximum means that none was thrown.
    auto speeds = [](GroupFractionController* piece) {
        float most = 0;
        for (Engine::GameObject* f : Fragments(piece)) most = std::max(most, glm::length(f->GetComponent<Engine::Rigidbody>()->velocity()));
        return most;
    };
    rhino->OnCollisionEnter(HitBy(first->gameObject()));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("TakeDamage"));
    Fixed();
    EXPECT_GT(speeds(first), 1.0f) << "the first blow blasts";
    // Backing off: the next piece costs a blow and breaks, but nothing blasts it.
    rhino->OnCollisionEnter(HitBy(second->gameObject()));
    EXPECT_TRUE(second->isBreaked);
    EXPECT_EQ(rhino->cntAttack, 0);
    Fixed();
    // The second piece lies as near as the first, 3 away and inside the blast radius, so its slow
    // fragments come from the missing blast and not from distance.
    EXPECT_LT(speeds(second), 0.5f);
    // Used up: the horn swings at the next building and breaks nothing.
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(1).IsName("Attack"));
    // The check just before this call shows that the horn was at rest, so the Attack state must
    // come from this contact.
    rhino->OnCollisionEnter(HitBy(third->gameObject()));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Attack"));
    EXPECT_FALSE(third->isBreaked);
}

TEST_F(CreatureWeaponsTest, TheRhinoChargesFromTheFarSideAlongItsRightAxis) {
    struct Case {
        glm::vec3 target, current, spawn;
    };
    // The spawn point takes the flat direction from target to current position, scaled to 50 from
    // the world's centre at height 3. For (30, 40) and the origin that is (-0.6, -0.8) times 50,
    // or (-30, -40). When both points coincide there is no direction, and +x is used.
    for (const Case& c : {Case{{30, 0, 40}, {0, 0, 0}, {-30, 3, -40}}, Case{{0, 5, 0}, {0, 3, -20}, {0, 3, -50}},
                          Case{{0, 0, 0}, {0, 0, 0}, {50, 3, 0}}}) {
        EXPECT_TRUE(Near(RhinoController::SpawnPoint(c.target, c.current), c.spawn)) << c.target.x << "," << c.target.z;
    }
    // Both points share the same flat position, so the run direction falls back to -x, which leads
    // from x = 50 back to the centre.
    EXPECT_TRUE(Near(RhinoController::RunDirection({50, 3, 0}, {50, 0, 0}), {-1, 0, 0}));

    auto* rhino = Spawn<RhinoController>(Template<RhinoController>(true), {0, 3, 0});
    rhino->speedRun = 8;
    rhino->StartRun({30, 0, 40});
    Seconds(1.05);
    const glm::vec3 right = rhino->transform()->right();
    // The target (30, 40) is 50 from the centre, so the run direction is (0.6, 0, 0.8). It is the
    // right axis that must match it, because the rhino runs sideways to its own forward.
    EXPECT_TRUE(Near(right, {0.6f, 0, 0.8f}, 1e-3f));
    const glm::vec3 v = rhino->GetComponent<Engine::Rigidbody>()->velocity();
    EXPECT_GT(glm::dot(v, right), 7.9f);
    // After a blow it backs off along its own axis.
    rhino->isStop = true;
    Seconds(0.35);
    // A negative share along the right axis means moving backwards; more than 4.4 of speed shows
    // an active retreat and not just a loss of pace.
    EXPECT_LT(glm::dot(rhino->GetComponent<Engine::Rigidbody>()->velocity(), right), -4.4f);
}

TEST_F(CreatureWeaponsTest, TheDragonBreathesFireTwiceWhateverItsHoverCountAndLeaves) {
    // The approach stops 15 short of the target on the side the dragon comes from: 10 - 15 = -5.
    // The height is 30, not the target's 7.
    EXPECT_TRUE(Near(FireDragonController::ApproachEnd({10, 7, 0}, {-70, 30, 0}, 30), {-5, 30, 0}));
    for (int hovers : {1, 2}) {
        CityDraws::ScriptIntsForTesting([hovers](int, int) { return hovers; });
        auto* dragon = Spawn<FireDragonController>(Template<FireDragonController>(), {0, 0, 0});
        ASSERT_EQ(dragon->cntMoveRandom, hovers);
        dragon->speed = 60;
        dragon->Apear({10, -4, 20});
        int breaths = 0;
        glm::vec3 last{0};
        // 3000 steps are 60 s. The bound turns a dragon that stays forever into a failed check
        // below instead of an endless loop.
        for (int i = 0; i < 3000 && dragon->gameObject()->activeSelf(); ++i) {
            // Read before the step, so that once the dragon is put away this still holds its last
            // position in flight.
            last = dragon->transform()->position();
            if (dragon->isStartAttack) {
                ++breaths;
                // The test calls the end-of-animation handler itself. It also ends the attack: if
                // isStartAttack stayed set, the count would grow with each step and miss the
                // expected 2.
                dragon->EndAnimFlyEvent();
            }
            Fixed();
        }
        EXPECT_FALSE(dragon->gameObject()->activeSelf());
        EXPECT_EQ(breaths, 2) << hovers;
        // At speed 60 one step covers 1.2 units, so the last position read can be that far from
        // the border at 50. The slack of 1.5 allows for it.
        EXPECT_NEAR(std::hypot(last.x, last.z), 50, 1.5f) << hovers;
        EXPECT_NEAR(last.y, 30, 0.01f);
    }
}

TEST_F(CreatureWeaponsTest, ATailLeansIntoMotionAndSettlesBackWithoutNaN) {
    Engine::GameObject* root = Engine::GameObject::Create("Tail");
    // The tail is kept inactive until targetChild is set, so it does not start up without its
    // part.
    root->SetActive(false);
    Engine::GameObject* part = Engine::GameObject::Create("Part", root->transform());
    auto* tail = root->AddComponent<DampTail>();
    tail->targetChild = part->transform();
    root->SetActive(true);
    Fixed();
    // Motion straight against the forward axis at half weight cancels it: no turn.
    part->transform()->SetPosition({0, 0, -1});
    Fixed();
    const glm::quat q = part->transform()->localRotation();
    // Two opposed directions sum to a zero vector, and normalising that would give NaN, which
    // would then stay in the rotation.
    EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z));
    // Sideways motion turns it toward the motion, then it settles back.
    part->transform()->SetPosition({1, 0, -1});
    Fixed();
    EXPECT_GT(part->transform()->forward().x, 0.1f);
    // 200 steps are 4 s without motion, enough for the lean to die away to within 0.01 of the
    // forward axis.
    Fixed(200);
    EXPECT_TRUE(Near(part->transform()->forward(), {0, 0, 1}, 1e-2f));
}

TEST_F(CreatureWeaponsTest, AFlameEndsOnWhatItBurnsOrKnocksAndFliesThroughAnythingElse) {
    GroupFractionController* piece = SettledPiece({0, 0, 20});
    Engine::GameObject* debris = Loose("debris", {5, 1, 0});
    BaseAnimalController* animal = Animal({-5, 1, 0});
    BaseCarController* car = Car({10, 1, 0});
    Engine::GameObject* carBody = CarBody(car);
    Engine::GameObject* ground = Loose("ground", {0, 1, -10});
    Engine::GameObject* other = Loose("cube", {0, 1, 10});
    // Overwrites the tag so that this block belongs to none of the kinds the flame reacts to.
    other->SetTag("Untagged");
    Fixed();
    auto t = Template<FlameDragonParticleController>();
    t->GetComponent<FlameDragonParticleController>()->damage = 6;
    CityDraws::ScriptIntsForTesting([](int, int) { return 50; });  // no fire on the debris
    struct Case {
        Engine::GameObject* hit;
        bool ends;
    };
    for (const Case& c : {Case{piece->gameObject(), true}, Case{debris, true}, Case{carBody, true},
                          Case{ground, true}, Case{animal->gameObject(), true}, Case{other, false}}) {
        auto* flame = Spawn<FlameDragonParticleController>(t, {0, 30, 0});
        flame->OnTriggerEnter(c.hit->GetComponent<Engine::Collider>());
        EXPECT_EQ(flame->gameObject()->activeSelf(), !c.ends) << c.hit->name();
        // The flame that flew on is returned by hand, so it does not remain in the scene and touch
        // a target by itself.
        if (flame->gameObject()->activeSelf()) SimplePool::Despawn(flame->gameObject());
    }
    EXPECT_FLOAT_EQ(piece->percentFiring, 15);
    // The piece was hit once: 90 is 15 times the flame's damage of 6.
    EXPECT_FLOAT_EQ(piece->cntDamage, 90);
    // The flame was spawned unrotated, so its forward is +z, and the knock is that direction times
    // the damage of 6.
    EXPECT_TRUE(Near(debris->GetComponent<Engine::Rigidbody>()->velocity(), {0, 0, 6}));
    EXPECT_EQ(debris->transform()->childCount(), 0);
    EXPECT_TRUE(car->isStoped);
    EXPECT_TRUE(animal->isDead());
}

// Spawns one of each weapon and a flame, then fires the restart event once. The raw pointers can
// still be read afterwards because going back to the pool switches an object off and does not
// destroy it.
TEST_F(CreatureWeaponsTest, ARestartReturnsEveryCreatureWeaponAndFlame) {
    auto flameTemplate = Template<FlameDragonParticleController>();
    std::vector<Engine::GameObject*> live = {
        Spawn<TornadoController>(Template<TornadoController>(), {0, 0, 0})->gameObject(),
        Spawn<BlackHoleControllerCTS>(Template<BlackHoleControllerCTS>(), {0, 20, 0})->gameObject(),
        Spawn<RhinoController>(Template<RhinoController>(true), {0, 3, 30})->gameObject(),
        Spawn<FireDragonController>(Template<FireDragonController>(), {0, 30, 0})->gameObject(),
        SimplePool::Spawn(flameTemplate, {0, 30, 0}, glm::quat(1, 0, 0, 0))};
    Fixed();
    events->onRestartCityDestroy.Invoke();
    for (Engine::GameObject* go : live) EXPECT_FALSE(go->activeSelf()) << go->name();
}

} // namespace
