/*
 * Drives a particle system on the virtual clock and checks how many particles live, where they are
 * born, what they look like and when the system counts as playing. Tests get an inactive object
 * from Make, set the modules and then activate it, so that the system starts with the finished
 * settings. Rates, lifetimes and run times are chosen together so that the expected counts follow
 * from simple sums. The last two tests also build billboards and look at the vertices.
 */
#include <cmath>
#include <vector>
#include <glm/geometric.hpp>

#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Scene/GameObject.h"
#include "Tests/Engine/Effects/EffectsFixture.h"

namespace {

using Engine::GameObject;
using Engine::ParticleShapeType;
using Engine::ParticleStopBehavior;
using Engine::ParticleSystem;
using Engine::Time;

class ParticleSystemTest : public EngineTest::EffectsFixture {
protected:
    // A system at the origin; inactive until the test has set it up.
    ParticleSystem* Make(float rate, float lifetime) {
        go = GameObject::Create("Fire");
        // Deactivated before the component is added, so nothing plays or is emitted with default
        // settings while a test is still changing them.
        go->SetActive(false);
        ParticleSystem* ps = go->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = rate;
        ps->main.startLifetime = lifetime;
        return ps;
    }
    // Points at the object of the latest Make call; a runtime reset inside a test ends that
    // object, so Make must run again before this is used.
    GameObject* go = nullptr;
};

TEST_F(ParticleSystemTest, RateAndLifetimeSetHowManyLive) {
    ParticleSystem* ps = Make(10, 1);
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // Twice the lifetime, so births and deaths have balanced: 10 per second living 1 s leave about
    // 10, give or take one on a frame border.
    Run(2);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    // Paused game time: nothing ages, moves or is born.
    Time::SetTimeScale(0);
    std::vector<glm::vec3> before;
    for (int i = 0; i < ps->particleCount(); ++i) before.push_back(ps->particle(i).position);
    // A whole lifetime of frames, which at normal speed would have replaced every particle.
    Run(1);
    ASSERT_EQ(ps->particleCount(), static_cast<int>(before.size()));
    for (int i = 0; i < ps->particleCount(); ++i) EXPECT_EQ(ps->particle(i).position, before[static_cast<size_t>(i)]);
}

TEST_F(ParticleSystemTest, ANewStartColourMarksOnlyNewParticles) {
    // A life of 5 s outlasts the whole test, so no red particle dies and their number must stay
    // exactly what it was at the change.
    ParticleSystem* ps = Make(20, 5);
    ps->main.startColor = Engine::Color::red();
    go->SetActive(true);
    Run(0.5);
    const int old = ps->particleCount();
    ASSERT_GT(old, 0);
    ps->main.startColor = Engine::Color::gray();
    Run(0.5);
    int grey = 0, red = 0;
    for (int i = 0; i < ps->particleCount(); ++i) {
        (ps->particle(i).color == Engine::Color::red() ? red : grey) += 1;
    }
    EXPECT_EQ(red, old);
    EXPECT_GT(grey, 0);
}

TEST_F(ParticleSystemTest, WithoutLoopEmissionEndsAfterOneDuration) {
    ParticleSystem* ps = Make(10, 0.5f);
    ps->main.duration = 1;
    ps->main.loop = true;
    go->SetActive(true);
    Run(0.5);
    ps->main.loop = false;  // the running cycle still finishes
    // Now at 0.95 s of the 1 s cycle, just before emission ends; the next run goes to 1.05 s, just
    // after it.
    Run(0.45);
    EXPECT_TRUE(ps->isEmitting());
    Run(0.1);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "the last particles still live";
    EXPECT_GT(ps->particleCount(), 0);
    // Particles born last, near 1 s, live 0.5 s, so all are gone by 1.65 s and the system stops
    // counting as playing.
    Run(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveClearRemovesThem) {
    struct Case {
        const char* name;
        void (*act)(ParticleSystem*);
        bool alive;     // particles still shown at once
        bool emitting;  // new ones born afterwards
    };
    const Case cases[] = {
        {"Stop", [](ParticleSystem* p) { p->Stop(); }, true, false},
        {"Stop and clear", [](ParticleSystem* p) { p->Stop(ParticleStopBehavior::StopEmittingAndClear); }, false, false},
        {"Clear", [](ParticleSystem* p) { p->Clear(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per case, so the previous system is cleared away
        // here.
        Engine::Runtime::Get().Reset();
        ParticleSystem* ps = Make(20, 5);
        go->SetActive(true);
        Run(0.5);
        const int before = ps->particleCount();
        ASSERT_GT(before, 0);
        c.act(ps);
        EXPECT_EQ(ps->particleCount() > 0, c.alive);
        // Taken after the action, so the second run shows births alone: at 20 per second, half a
        // second adds about 10 if emission goes on, and a life of 5 s keeps deaths out of it.
        const int after = ps->particleCount();
        Run(0.5);
        EXPECT_EQ(ps->particleCount() > after, c.emitting);
        // A system plays as long as it still emits or still has particles, so a plain Stop leaves
        // it playing.
        EXPECT_EQ(ps->isPlaying(), c.alive || c.emitting);
    }
}

TEST_F(ParticleSystemTest, EmitBurstsAndTheFixedCapacity) {
    // With a rate of zero, particles come from Emit and the burst alone.
    ParticleSystem* ps = Make(0, 5);
    ps->main.maxParticles = 50;
    // Activation must not start the clock, because the burst time is counted from the Play call
    // below.
    ps->main.playOnAwake = false;
    ps->emission.bursts = {{0.25f, 30}};
    go->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Play();
    // Stops at 0.2 s, before the burst; the next 0.1 s crosses it and brings 5 + 30 = 35.
    Run(0.2);
    EXPECT_EQ(ps->particleCount(), 5);
    Run(0.1);
    EXPECT_EQ(ps->particleCount(), 35) << "the burst at 0.25 s";
    // There is room for 15 more, so 85 of these 100 are dropped.
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 50) << "never more than maxParticles";
}

TEST_F(ParticleSystemTest, SpawnPointsLieInsideTheShape) {
    struct Case {
        ParticleShapeType shape;
        bool flat;  // in the x-y plane
    };
    for (const Case& c : {Case{ParticleShapeType::Circle, true}, Case{ParticleShapeType::Sphere, false},
                          Case{ParticleShapeType::Cone, true}}) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        Engine::Runtime::Get().Reset();
        ParticleSystem* ps = Make(0, 5);
        ps->main.playOnAwake = false;
        ps->main.startSpeed = 0;
        ps->shape.shapeType = c.shape;
        ps->shape.radius = 2;
        go->SetActive(true);
        // Away from the origin, so positions that included the object's place would break the
        // radius check.
        go->transform()->SetPosition({10, 0, 0});
        // Enough points for the farthest to come close to the rim; a shape that used a smaller
        // radius would fail the check after the loop.
        ps->Emit(200);
        float farthest = 0;
        for (int i = 0; i < ps->particleCount(); ++i) {
            const glm::vec3 local = ps->particle(i).position;  // local simulation space
            EXPECT_LE(glm::length(local), 2.0f + 1e-4f);
            if (c.flat) {
                // Compared without slack, because a flat shape must leave z untouched.
                EXPECT_EQ(local.z, 0.0f);
            }
            farthest = std::max(farthest, glm::length(local));
        }
        EXPECT_GT(farthest, 1.5f) << "the whole radius is used";
    }
}

TEST_F(ParticleSystemTest, DeactivationClearsAndActivationPlaysAgain) {
    ParticleSystem* ps = Make(20, 5);
    go->SetActive(true);
    Run(0.5);
    ASSERT_GT(ps->particleCount(), 0);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0) << "a pooled effect keeps nothing from its last use";
    EXPECT_FALSE(ps->isPlaying());
    // Moved while inactive, so particles left from the first use would show up near x 0.
    go->transform()->SetPosition({50, 0, 0});
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Run(0.2);
    ASSERT_GT(ps->particleCount(), 0);
    std::vector<Engine::SpriteVertex> quads(static_cast<size_t>(4 * ps->particleCount()));
    ps->BuildBillboards({1, 0, 0}, {0, 1, 0}, quads.data());
    // The new place is x 50, and the 10 units of margin allow for spawn radius, travel and size.
    for (const auto& v : quads) EXPECT_GT(v.position.x, 40.0f) << "nothing drawn where it was";
}

TEST_F(ParticleSystemTest, BillboardsFaceTheGivenAxesWithSizeAndColourOverLifetime) {
    ParticleSystem* ps = Make(0, 2);
    ps->main.playOnAwake = false;
    ps->main.startSpeed = 0;
    ps->main.startSize = 2;
    ps->main.simulationSpace = Engine::ParticleSimulationSpace::World;
    ps->shape.enabled = false;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = Engine::AnimationCurve::Linear(0, 1, 1, 0);
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Engine::Gradient::Fade(Engine::Color::white(), Engine::Color::clear());
    go->SetActive(true);
    ps->Emit(1);
    // Ages the particle by hand without a frame: 1 s of its 2 s, where the size curve gives 0.5
    // and the fade gives half alpha, 255 / 2, about 128.
    ps->Simulate(1);  // half its life
    Engine::SpriteVertex v[4];
    // The right axis is world z here, so the edge from corner 0 to corner 1 must run along z, not
    // x.
    ASSERT_EQ(ps->BuildBillboards({0, 0, 1}, {0, 1, 0}, v), 1);
    EXPECT_NEAR(glm::length(v[1].position - v[0].position), 1.0f, 1e-5f);  // size 2 × 0.5
    EXPECT_NEAR(v[1].position.z - v[0].position.z, 1.0f, 1e-5f);
    EXPECT_NEAR(v[0].color.a, 128, 1);
}

} // namespace
