/*
 * Sweeps a blast over boxes standing around the origin and checks what it does to each by tag:
 * debris is pushed and may catch fire, cars are stopped and pushed, animals are pushed, cubes are
 * pushed if the row says so, and a caller's rule may claim other pieces. Boxes are placed on
 * different axes, so the sign of one velocity component shows a push away from the centre. Pushes
 * are given as forces, so they show in a velocity only after the next Step.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "Engine/Physics3D/BoxCollider.h"
#include "Engine/Physics3D/Physics.h"
#include "Engine/Physics3D/Rigidbody.h"
#include "Engine/Scene/LayerMask.h"
#include "Engine/Scene/Transform.h"
#include "MainGame/Scripts/CitySmash/BaseAnimalController.h"
#include "MainGame/Scripts/CitySmash/BaseCarController.h"
#include "MainGame/Scripts/CitySmash/BlastSweep.h"
#include "Tests/MainGame/CitySmash/CityFixture.h"

namespace {

using CitySmash::BlastSweep;

// A seed whose first draw from 0 to 99 is `value`.
uint32_t SeedDrawing(int value) {
    for (uint32_t seed = 1;; ++seed) {
        Engine::RandomSource r(seed);
        if (r.Range(0, 100) == value) return seed;
    }
}

class BlastSweepTest : public CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        // Without gravity a body nobody pushes keeps a velocity of exactly zero, which the tests
        // compare against.
        Engine::Physics::SetGravity({0, 0, 0});
    }
    // A box on the "debris" layer; with a body unless `body` is false.
    Engine::GameObject* Thing(const char* tag, glm::vec3 at, bool body = true, Engine::Transform* parent = nullptr) {
        Engine::GameObject* go = Engine::GameObject::Create(tag, parent);
        go->SetTag(tag);
        go->SetLayer(Engine::LayerMask::NameToLayer("debris"));
        go->transform()->SetPosition(at);
        if (body) go->AddComponent<Engine::Rigidbody>();
        go->AddComponent<Engine::BoxCollider>();
        return go;
    }
    // The object must have a body of its own; it is not looked for on the parent.
    static glm::vec3 Velocity(Engine::GameObject* go) { return go->GetComponent<Engine::Rigidbody>()->velocity(); }
    // Uses the same push for each kind, so differences between objects come from the sweep's rules
    // and not from its numbers.
    BlastSweep::Row PushAll(BlastSweep::PieceRule rule = {}) {
        return BlastSweep::Row::Uniform(std::move(rule), {420, 2, 0.5f, Engine::ForceMode::Force});
    }
};

// Fire is lit on draws below 9, so 0 and 8 burn and 9 does not: nine chances in a hundred. The
// push does not depend on the draw.
TEST_F(BlastSweepTest, DebrisCatchesFireOnTheDrawEightNotNineAndIsPushedAway) {
    for (auto [draw, burns] : {std::pair{8, true}, {9, false}, {0, true}}) {
        Engine::GameObject* debris = Thing("debris", {1, 0, 0});
        Step();
        Engine::RandomSource random(SeedDrawing(draw));
        // There is one box in reach, so the first draw of the seeded source is the one that
        // decides its fire.
        BlastSweep::Run({0, 0, 0}, 2, PushAll(), random);
        // A fire is attached as a child during the sweep itself, so it can be counted before the
        // next step.
        EXPECT_EQ(debris->transform()->childCount() == 1, burns) << draw;
        Step();
        EXPECT_GT(Velocity(debris).x, 0) << draw;
        // Removed at once, or the next round would find two boxes and the draw might go to the old
        // one.
        Engine::Object::DestroyImmediate(debris);
    }
}

TEST_F(BlastSweepTest, EachKindGetsItsOwnPartOfTheRow) {
    Engine::GameObject* cube = Thing("cube", {0, 0, 1.5f});
    Engine::GameObject* carNode = Engine::GameObject::Create("Car");
    carNode->transform()->SetPosition({-1.5f, 0, 0});
    carNode->AddComponent<Engine::Rigidbody>();
    auto* car = carNode->AddComponent<CitySmash::BaseCarController>();
    // The collider has neither body nor car itself; the sweep must find both on its parent.
    Thing("car", {-1.5f, 0, 0}, false, carNode->transform());
    Engine::GameObject* animal = Thing("animal", {0, 0, -1.5f});
    animal->AddComponent<CitySmash::BaseAnimalController>();
    Engine::GameObject* piece = Thing("piece", {1.5f, 0, 0});
    // Stands 10 units away, well outside the radius of 2, as the control that must stay untouched.
    Engine::GameObject* far = Thing("debris", {10, 0, 0});
    Step();
    std::vector<std::pair<std::string, float>> pieces;
    // Returning true claims the object and keeps the sweep from pushing it; returning false leaves
    // it to the row.
    auto rule = [&](Engine::GameObject& o, Engine::Collider&, float d) {
        if (o.tag() != "piece") return false;
        pieces.push_back({o.name(), d});
        return true;
    };
    Engine::RandomSource random(1);
    BlastSweep::Row row = PushAll(rule);
    row.pushCube = false;
    BlastSweep::Run({0, 0, 0}, 2, row, random);
    const glm::vec3 carBefore = Velocity(carNode);
    Step();
    ASSERT_EQ(pieces.size(), 1u);
    // The box stands at 1.5 and reaches half a unit each way, so its near face is 1.5 - 0.5 = 1
    // away.
    EXPECT_NEAR(pieces[0].second, 1.0f, 1e-4f);  // to the near face of the box
    EXPECT_EQ(Velocity(piece), glm::vec3(0));     // the rule's business, not pushed
    EXPECT_TRUE(car->isStoped);
    EXPECT_LT(Velocity(carNode).x, carBefore.x);
    EXPECT_LT(Velocity(animal).z, 0);
    EXPECT_EQ(Velocity(cube), glm::vec3(0));
    EXPECT_EQ(Velocity(far), glm::vec3(0));

    // With cubes pushed.
    BlastSweep::Run({0, 0, 0}, 2, PushAll(rule), random);
    Step();
    EXPECT_GT(Velocity(cube).z, 0);
}

// A car needs both its component and its body, found together, before anything is done to it. With
// one of them missing it is neither pushed nor stopped, and an "animal" tag without the component
// earns no push even though the box has a body.
TEST_F(BlastSweepTest, CarsAndAnimalsWithoutTheirActorsAreLeftAlone) {
    // A car collider under a node with a body but no car, one with a car but no body, and an
    // animal collider without its animal.
    Engine::GameObject* bodyOnly = Engine::GameObject::Create("Car");
    bodyOnly->AddComponent<Engine::Rigidbody>();
    Thing("car", {1, 0, 0}, false, bodyOnly->transform());
    Engine::GameObject* carOnly = Engine::GameObject::Create("Car");
    auto* car = carOnly->AddComponent<CitySmash::BaseCarController>();
    Thing("car", {0, 1, 0}, false, carOnly->transform());
    Engine::GameObject* animal = Thing("animal", {-1, 0, 0});
    Step();
    Engine::RandomSource random(1);
    BlastSweep::Run({0, 0, 0}, 2, PushAll(), random);
    Step();
    EXPECT_EQ(Velocity(bodyOnly), glm::vec3(0));
    EXPECT_FALSE(car->isStoped);
    EXPECT_EQ(Velocity(animal), glm::vec3(0));
}

} // namespace
