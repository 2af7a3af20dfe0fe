/*
 * Drives cars and farm animals through their lives: moving, waiting, wrapping round the city's
 * edge, exploding or dying, and coming back on restart. Cars and animals are built by hand in the
 * shape of the game's templates, then time is run in steps and their velocities, fires and
 * animator states are read. The restart event is what undoes a stop or a death, so tests raise it
 * to check the way back. Fires are counted in the shared city state as well as on the car.
 */
#include <glm/geometric.hpp>

#include "Engine/Animation/Animator.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/CityActorLookup.h"
#include "MainGame/Scripts/CitySmash/CitySmashMgr.h"
#include "MainGame/Scripts/CitySmash/GoatController.h"
#include "MainGame/Scripts/CitySmash/OstrichController.h"
#include "MainGame/Scripts/CitySmash/PigController.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "Tests/MainGame/CitySmash/CityObjectsFixture.h"

using CitySmash::BaseCarController;
using CitySmash::CityDraws;

namespace {

// Three looping states with empty curves, so only the state names matter and nothing is moved by
// them. Triggers work from any state. The state is called "Action" but its trigger is "action", in
// lower case.
constexpr const char* kFarmAnimator = R"({"layers": [{"name": "Base", "defaultState": "Idle", "states": [
    {"name": "Idle", "clip": {"length": 1, "loop": true, "curves": []}},
    {"name": "Eat", "clip": {"length": 1, "loop": true, "curves": []}},
    {"name": "Action", "clip": {"length": 1, "loop": true, "curves": []}}],
  "transitions": [{"from": "Any", "to": "Eat", "trigger": "Eat"}, {"from": "Any", "to": "Idle", "trigger": "Idle"},
                  {"from": "Any", "to": "Action", "trigger": "action"}]}]})";

// Builds its actors inactive and switches them on last, so that a component starts with its
// children, body and settings in place.
class CarAndAnimalTest : public CityObjectsFixture {
protected:
    // A car as the templates lay it out: the root with the component and the body, a collider
    // child tagged "car", the nose ahead of the collider and an empty fire point.
    static BaseCarController* Car(const glm::vec3& at, float yaw = 0, float speed = 5) {
        Engine::GameObject* root = Engine::GameObject::Create("Car");
        root->SetActive(false);
        root->SetTag("car");
        root->transform()->SetPositionAndRotation(at, Engine::Transform::FromEuler({0, yaw, 0}));
        // A driving car must not turn over. Tests compare these constraints later: a stopped car
        // has none, and a restarted one has this value again.
        root->AddComponent<Engine::Rigidbody>()->SetConstraints(Engine::FreezeRotation);
        Engine::GameObject* body = Engine::GameObject::Create("Body", root->transform());
        body->SetTag("car");
        body->SetLayer(Layer("debris"));
        body->AddComponent<Engine::BoxCollider>()->SetSize({2, 1, 1});
        // The box is 2 long, so its front face is at 1 and the nose at 1.2 lies just outside it.
        Engine::GameObject::Create("pointRaycast", root->transform())->transform()->SetLocalPosition({1.2f, 0, 0});
        // Nothing here assigns the fire point to the component, which has to find it among these
        // children.
        Engine::GameObject::Create("firePoint", root->transform())->transform()->SetLocalPosition({0, 0.6f, 0});
        auto* car = root->AddComponent<BaseCarController>();
        car->speed = speed;
        root->SetActive(true);
        return car;
    }

    template <class T>
    static T* Animal(const glm::vec3& at) {
        Engine::GameObject* go = Engine::GameObject::Create("Animal");
        go->SetActive(false);
        go->SetTag("animal");
        go->SetLayer(Layer("debris"));
        go->transform()->SetPosition(at);
        go->AddComponent<Engine::Rigidbody>();
        go->AddComponent<Engine::BoxCollider>()->SetSize({1, 1, 1});
        // Set before the animal's component is added, so the animal never meets an animator
        // without a controller.
        go->AddComponent<Engine::Animator>()->SetController(Engine::AnimatorController::Parse(kFarmAnimator));
        T* animal = go->AddComponent<T>();
        go->SetActive(true);
        return animal;
    }

    // Reads the first layer, the only one in the controller above.
    static std::string State(const CitySmash::BaseAnimalController* a) {
        return a->m_animator->GetCurrentAnimatorStateInfo(0).name;
    }
    // Counts direct children only, which is where a fire is attached.
    static int FiresOn(Engine::Transform* t) {
        int n = 0;
        for (Engine::Transform* c : t->children()) n += c->gameObject()->GetComponent<CitySmash::FireEffectController>() != nullptr;
        return n;
    }
};

TEST_F(CarAndAnimalTest, APlacedCarDrivesAlongItsRightAxisTiltedUpward) {
    BaseCarController* car = Car({0, 0.5f, 0}, 30, 5);
    const glm::vec3 expected = (car->transform()->right() + glm::vec3(0, 0.1f, 0)) * 5.0f;
    Step(0.01);
    const glm::vec3 v = car->m_rigibody->velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-4f);
    // At most one step of gravity since the velocity was set.
    EXPECT_LE(v.y, expected.y + 1e-4f);
    EXPECT_GE(v.y, expected.y - 9.81f * 0.02f - 1e-4f);
    EXPECT_NEAR(v.z, expected.z, 1e-4f);
    Seconds(1);
    // A free run of a second would cover about 5 units; 3 leaves room for friction and for the
    // pauses between velocity changes.
    EXPECT_GT(glm::dot(car->transform()->position() - car->defWorldPos, car->transform()->right()), 3.0f);
}

// The block's near face is at 3.2 - 0.25 = 2.95, which is 1.75 ahead of the nose. The car's own
// collider is on the "debris" layer too, so a car that saw itself would wait for ever; the second
// car, with nothing ahead, shows that it does not.
TEST_F(CarAndAnimalTest, DebrisAheadMakesTheCarWaitButItsOwnBodyDoesNot) {
    Engine::GameObject* block = Engine::GameObject::Create("Block");
    block->SetTag("debris");
    block->SetLayer(Layer("debris"));
    block->transform()->SetPosition({1.2f + 2, 0.5f, 0});
    block->AddComponent<Engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    BaseCarController* car = Car({0, 0.5f, 0});
    Seconds(0.5);
    // The vertical part is masked out, because waiting is about movement along the ground.
    EXPECT_LT(glm::length(car->m_rigibody->velocity() * glm::vec3(1, 0, 1)), 0.01f);

    BaseCarController* free = Car({0, 0.5f, 10});
    Step(0.01);
    EXPECT_GT(free->m_rigibody->velocity().x, 4.9f);
}

// Needs no world, as WrapTarget works on its arguments alone. The result is meaningful only when
// it returns true, so the target is compared only then.
TEST(CarWrapTest, TheFirstEdgeCrossedDecidesWhereTheCarReappears) {
    const glm::vec3 lo{-30, 0, -45}, hi{30, 10, 45}, start{5, 0.5f, 7};
    struct Case {
        glm::vec3 at;
        bool wraps;
        glm::vec3 to;
    };
    const Case cases[] = {
        {{31, 2, 0}, true, {-30, 0.5f, 7}},   // past +x: at the minimum x, start y and z
        {{-31, 2, 0}, true, {30, 0.5f, 7}},   // past -x
        {{0, 2, -46}, true, {5, 0.5f, 45}},   // past -z: start x and y, the maximum z
        {{0, 2, 46}, true, {5, 0.5f, -45}},   // past +z
        {{31, 2, -46}, true, {-30, 0.5f, 7}}, // x is tested first
        {{-31, 2, 46}, true, {30, 0.5f, 7}},
        {{30, 2, 45}, false, {}},             // on the edge is inside
        {{0, 50, 0}, false, {}},              // y is not tested
    };
    for (const Case& c : cases) {
        glm::vec3 to{0};
        EXPECT_EQ(BaseCarController::WrapTarget(c.at, lo, hi, start, to), c.wraps) << c.at.x << " " << c.at.z;
        if (c.wraps) {
            EXPECT_EQ(to, c.to) << c.at.x << " " << c.at.z;
        }
    }
}

// The car has 2 units to go to the edge at 5 a second, so it crosses after about 0.4 s.
TEST_F(CarAndAnimalTest, ACarLeavingTheManagersRangeComesBackAtTheOtherEdge) {
    auto* mgr = CitySmash::CitySmashMgr::instance;
    ASSERT_NE(mgr, nullptr);
    mgr->minRangeCarMove = {-10, -5, -20};
    mgr->maxRangeCarMove = {10, 30, 20};
    BaseCarController* car = Car({8, 0.5f, 3}, 0, 5);
    Step(0.01);
    const glm::quat start = car->transform()->rotation();
    // 0.15 s steps at 5 units a second: past x = 10 within a second, then back at x = -10.
    bool wrapped = false;
    for (int i = 0; i < 60 && !wrapped; ++i) {
        Fixed();
        // It starts at x = 8 and drives towards larger x, so a negative x can only come from the
        // jump. Stopping at once keeps it near -10 for the check below.
        wrapped = car->transform()->position().x < 0;
    }
    ASSERT_TRUE(wrapped);
    EXPECT_NEAR(car->transform()->position().x, -10, 1.0f);
    EXPECT_NEAR(car->transform()->position().z, 3, 1e-3f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(car->transform()->rotation(), start)), 1, 1e-4f);
}

// Three calls ask for the same thing, and the fire, the effect and the scene's fire count must
// each go up once. This matters because a car can be hit by several blasts or contacts.
TEST_F(CarAndAnimalTest, AnExplosionStopsAndLightsTheCarOnce) {
    BaseCarController* car = Car({0, 0.5f, 0});
    Step(0.01);
    const auto& effect = GameMgr::instance->prefabMgr->GetPrefab(PrefabName::CarExplosion);
    ASSERT_TRUE(effect);
    car->Explosion();
    car->Explosion();
    car->StopCar(true);
    EXPECT_TRUE(car->isStoped);
    EXPECT_EQ(FiresOn(car->trFirePoint), 1);
    EXPECT_EQ(state->cntFireEffectInScene, 1);
    // Pool numbers start at 1, so a next number of 2 means a single copy was made.
    EXPECT_EQ(SimplePool::FindPool(effect.get())->nextId, 2) << "one explosion effect";
    // A stopped car loses its rotation lock and can be tumbled by later pushes.
    EXPECT_EQ(car->m_rigibody->constraints(), Engine::RigidbodyConstraintsNone);
    Seconds(1);
    // The drive would set 5 again if it were still running.
    EXPECT_LT(std::abs(car->m_rigibody->velocity().x), 0.5f);
}

TEST_F(CarAndAnimalTest, ADebrisContactStopsTheCarWithOneFireAndTheRestartDrivesItAgain) {
    // Speed 0 keeps the car under the falling block.
    BaseCarController* car = Car({0, 0.5f, 0}, 0, 0);
    Engine::GameObject* block = Engine::GameObject::Create("Falling");
    block->SetTag("debris");
    block->SetLayer(Layer("debris"));
    block->transform()->SetPosition({0, 3, 0});
    block->AddComponent<Engine::Rigidbody>();
    block->AddComponent<Engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    // The block's underside falls from 2.75 to the car's roof at 1, which takes about 0.6 s, so
    // the time is ample.
    Seconds(1.5);
    EXPECT_TRUE(car->isStoped);
    EXPECT_EQ(FiresOn(car->trFirePoint), 1);

    // Moved away first, or the return to the starting position would prove nothing.
    car->transform()->SetPosition({4, 2, 3});
    events->onRestartCityDestroy();
    EXPECT_FALSE(car->isStoped);
    EXPECT_EQ(car->transform()->position(), car->defWorldPos);
    EXPECT_EQ(car->m_rigibody->constraints(), Engine::FreezeRotation);
    EXPECT_EQ(FiresOn(car->trFirePoint), 0);
    // The stop ends the driving routine, so the restart has to start it anew and not only clear
    // the flag.
    EXPECT_TRUE(car->corouMove.IsRunning());
}

// A car's collider sits on a child and an animal's on its root, and each look-up must cope with
// its own layout. FindCar gives car and body together, and a result that tests false for anything
// else.
TEST_F(CarAndAnimalTest, OneLookUpFindsTheCarAndTheAnimalBehindTheirColliders) {
    BaseCarController* car = Car({0, 0.5f, 0});
    auto* collider = car->transform()->Find("Body")->gameObject()->GetComponent<Engine::Collider>();
    auto hit = CitySmash::CityActorLookup::FindCar(collider);
    EXPECT_EQ(hit.car, car);
    EXPECT_EQ(hit.body, car->m_rigibody);

    auto* goat = Animal<CitySmash::GoatController>({5, 0.5f, 0});
    auto* animalCollider = goat->gameObject()->GetComponent<Engine::Collider>();
    EXPECT_EQ(CitySmash::CityActorLookup::FindAnimal(animalCollider), goat);
    EXPECT_FALSE(CitySmash::CityActorLookup::FindCar(animalCollider));
    EXPECT_EQ(CitySmash::CityActorLookup::FindAnimal(collider), nullptr);
}

TEST_F(CarAndAnimalTest, ADeadAnimalStaysStillUntilTheRestart) {
    auto* pig = Animal<CitySmash::PigController>({0, 0.5f, 0});
    Step();
    pig->Died();
    EXPECT_TRUE(pig->isDead());
    // Longer than the pig's shortest first wait of 5 s, so time passing alone must not bring it
    // back.
    Seconds(15);
    EXPECT_TRUE(pig->isDead());
    pig->transform()->SetPosition({3, 3, 3});
    events->onRestartCityDestroy();
    EXPECT_FALSE(pig->isDead());
    EXPECT_EQ(pig->transform()->position(), pig->defWorldPos);
    EXPECT_EQ(State(pig), "Idle");
}

TEST_F(CarAndAnimalTest, IdleLoopsTriggerAtTheirWaits) {
    // Every wait takes the low end of its range, so the table reads as times.
    CityDraws::ScriptFloatsForTesting([](float lo, float) { return lo; });
    auto* goat = Animal<CitySmash::GoatController>({0, 0.5f, 0});
    auto* pig = Animal<CitySmash::PigController>({5, 0.5f, 0});
    auto* ostrich = Animal<CitySmash::OstrichController>({10, 0.5f, 0});
    struct Expect {
        double at;
        const char *goat, *pig, *ostrich;
    };
    // goat: Eat at 3, Idle at 9, Eat at 12; pig: Eat at 5, Idle at 10, Eat at 15; ostrich: action at 3.
    const Expect table[] = {{2.8, "Idle", "Idle", "Idle"}, {3.2, "Eat", "Idle", "Action"}, {5.2, "Eat", "Eat", "Action"},
                            {9.2, "Idle", "Eat", "Action"}, {10.2, "Idle", "Idle", "Action"}, {12.2, "Eat", "Idle", "Action"}};
    double now = 0;
    for (const Expect& e : table) {
        // Seconds takes a length of time, so the table's absolute times are turned into
        // differences.
        Seconds(e.at - now);
        now = e.at;
        EXPECT_EQ(State(goat), e.goat) << e.at;
        EXPECT_EQ(State(pig), e.pig) << e.at;
        EXPECT_EQ(State(ostrich), e.ostrich) << e.at;
    }
}

} // namespace
