/*
 * Runs a water emitter frame by frame and counts the drops it puts under its parent object.
 * Activating the source starts the pouring, each short frame of game time yields one batch of 30,
 * and deactivating it or pausing stops the flow. An emitter without a template pours nothing and
 * logs the fact once.
 */
#include <glm/geometric.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "MainGame/Scripts/GameLogic/SpawnWater.h"
#include "Tests/MainGame/WorldFixture.h"

namespace {

using Engine::GameObject;

class SpawnWaterTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Engine::Random::InitState(5);
        drop = GameObject::CreateTemplate("drop");
        parent = GameObject::Create("Drops");
        source = GameObject::Create("Tap");
        // Inactive until the radius, template and parent are set, so the emitter never starts with
        // unset fields. The depth of 7 differs from the drops' plane on purpose: a drop that
        // copied the emitter's z would be noticed.
        source->SetActive(false);
        source->transform()->SetPosition({1, 2, 7});
        emitter = source->AddComponent<SpawnWater>();
        emitter->radius = 0.5f;
        emitter->water = drop.get();
        emitter->trParent = parent->transform();
    }
    int Drops() const { return parent->transform()->childCount(); }
    // The default step is slightly longer than the 0.02 s interval, so one frame brings exactly
    // one batch.
    void Frame(double dt = 0.021) { Engine::Runtime::Get().Step(dt); }

    // Owns the template for the whole test, since the emitter is given a plain pointer.
    std::shared_ptr<GameObject> drop;
    GameObject* parent = nullptr;
    GameObject* source = nullptr;
    SpawnWater* emitter = nullptr;
};

TEST_F(SpawnWaterTest, PoursThirtyDropsEveryFiftiethOfASecondInsideItsCircleWhileActive) {
    source->SetActive(true);
    Frame();
    EXPECT_EQ(Drops(), 30);
    for (Engine::Transform* t : parent->transform()->children()) {
        const glm::vec3 p = t->position();
        EXPECT_LE(glm::length(glm::vec2(p.x - 1, p.y - 2)), 0.5f + 1e-5f);
        EXPECT_EQ(p.z, 0.0f) << "drops lie in the box's plane, whatever the emitter's depth";
        EXPECT_EQ(t->gameObject()->name().rfind("drop", 0), 0u);
    }
    Frame();
    EXPECT_EQ(Drops(), 60);

    Engine::Time::SetTimeScale(0);
    Frame();
    EXPECT_EQ(Drops(), 60) << "game time: nothing pours while paused";
    Engine::Time::SetTimeScale(1);

    source->SetActive(false);
    Frame();
    Frame();
    EXPECT_EQ(Drops(), 60) << "an inactive emitter stops";
    source->SetActive(true);
    Frame();
    EXPECT_EQ(Drops(), 90);
}

TEST_F(SpawnWaterTest, WithoutADropTemplateItPoursNothingAndSaysSoOnce) {
    emitter->water = nullptr;
    Engine::LogCapture log;
    source->SetActive(true);
    // Several frames, so that a message repeated with each batch would raise the count above one.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Drops(), 0);
    EXPECT_EQ(log.Count("SpawnWater: no water drop template"), 1);
}

} // namespace
