/*
 * Drives the effect scripts against a simulated runtime: a test builds its objects, steps the
 * clock by small fixed frames and then looks at the scene, the pool or the text. Nothing waits on
 * real time, so the expected moments are worked out from intervals and frame lengths. SimplePool
 * and the runtime outlive a single object, which is why tests that loop over cases reset both
 * before building anything. Prefabs are made as templates and reach the scene through the pool, so
 * a despawned object can come back with whatever state its scripts left on it.
 */
#include <cmath>
#include <string>
#include <vector>
#include <glm/geometric.hpp>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Effects/ParticleSystem.h"
#include "Engine/Effects/TrailRenderer.h"
#include "Engine/Effects/WorldText.h"
#include "Engine/Platform/PresentationSetup.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Text.h"
#include "MainGame/Scripts/CitySmash/CityObjectComponentTypes.h"
#include "MainGame/Scripts/Effect/AutoClearTrail.h"
#include "MainGame/Scripts/Effect/MyParticle.h"
#include "MainGame/Scripts/Effect/MySpawnParticle.h"
#include "MainGame/Scripts/Manager/GameEvents.h"
#include "MainGame/Scripts/Manager/GameMgr.h"
#include "MainGame/Scripts/Manager/PrefabsMgr.h"
#include "MainGame/Scripts/Manager/ShellComponentTypes.h"
#include "MainGame/Scripts/Utils/UltilEffect.h"
#include "MainGame/Scripts/Utils/UltilsFuntion.h"
#include "Tests/MainGame/WorldFixture.h"

namespace {

using Engine::GameObject;
using Engine::Time;

class EffectScriptsTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // A fixed seed makes the random picks, such as speeds and spawn points, repeat from run to
        // run.
        Engine::Random::InitState(11);
    }
    // An emitter whose particles are plain objects (they stay out, so the pool counts them).
    MySpawnParticle* Emitter(int minE, int maxE, bool loop) {
        particle = GameObject::CreateTemplate("Flame");
        GameObject* go = GameObject::Create("Dragon mouth");
        // The object stays inactive until its fields are filled, so whatever runs on activation
        // already sees the prefab, the counts and the loop flag.
        go->SetActive(false);
        GameObject::Create("SpawnPoint", go->transform());
        auto* ps = go->AddComponent<Engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        // The looping test checks its spawn positions against this same radius of 2.
        ps->shape.radius = 2;
        auto* e = go->AddComponent<MySpawnParticle>();
        e->particlePrefab = particle;
        e->minEmision = minE;
        e->maxEmision = maxE;
        e->isLoop = loop;
        go->SetActive(true);
        return e;
    }
    // Reads the pool's id counter, which stands at 1 before the first object is made: after three
    // spawns nextId is 4 and this returns 3. There is no pool until something has been spawned,
    // hence the 0. An object taken out a second time would not raise the number.
    int Spawned() const {
        const SimplePool::Pool* pool = SimplePool::FindPool(particle.get());
        return pool ? pool->nextId - 1 : 0;
    }
    std::shared_ptr<GameObject> particle;
};

TEST_F(EffectScriptsTest, SpawnParticleTimings) {
    struct Case {
        const char* name;
        int minE, maxE;
        float delay;
        double interval;
        int total;  // emitted in all
    };
    // A positive delay is itself the wait between particles; with zero or a negative one the wait
    // is one second divided by the count, so 5 particles come 0.2 s apart. The first row expects 3
    // from the range 3 to 4, so the upper end is left out, while equal ends give that very number.
    const Case cases[] = {
        {"Play(0), 3 to 4", 3, 4, 0, 1.0 / 3, 3},
        {"Play(0.5)", 3, 3, 0.5f, 0.5, 3},
        {"Play(-1), 5 to 5", 5, 5, -1, 0.2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The times below are measured from clock zero, so the clock has to restart before Play()
        // is called. The pool is emptied with it, as its objects belonged to the scene just
        // dropped.
        Engine::Runtime::Get().Reset();
        SimplePool::ClearForTesting();
        MySpawnParticle* e = Emitter(c.minE, c.maxE, false);
        e->Play(c.delay);
        EXPECT_TRUE(e->isPlaying);
        EXPECT_EQ(Spawned(), 1) << "the first at once";
        // Just before and just after each interval's end; each wait may end up to one frame
        // late, as it counts from the frame the one before it ended.
        constexpr double frame = 0.005;
        // Steps only while the next frame still ends by t, so the clock does not pass t. With a
        // 0.5 s interval, the first call aims at 0.497 and stops at 0.495 with one particle out;
        // the second aims at 0.508 and stops at 0.505 with two.
        auto runTo = [](double t) {
            while (Time::time() + frame <= t) Engine::Runtime::Get().Step(frame);
        };
        for (int k = 1; k < c.total; ++k) {
            runTo(k * c.interval - 0.6 * frame);
            EXPECT_EQ(Spawned(), k) << "before " << k << " intervals";
            runTo(k * (c.interval + frame) + 0.6 * frame);
            EXPECT_EQ(Spawned(), k + 1) << "after " << k << " intervals";
            EXPECT_TRUE(e->isPlaying);
        }
        // The routine also waits after its last particle. With five particles 0.2 s apart the last
        // one leaves at about 0.8 s, but isPlaying stays true until about 1.0 s.
        runTo(c.total * c.interval - 0.6 * frame);
        EXPECT_TRUE(e->isPlaying) << "until the last wait ends";
        runTo(c.total * (c.interval + frame) + 0.6 * frame);
        EXPECT_EQ(Spawned(), c.total);
        EXPECT_FALSE(e->isPlaying) << "cleared after the last wait";
    }
}

TEST_F(EffectScriptsTest, LoopingEmitsUntilStoppedAndStopBeforePlayChangesNothing) {
    MySpawnParticle* e = Emitter(4, 4, true);
    e->isPlaying = true;  // set by someone else; no routine yet
    e->Stop();
    EXPECT_TRUE(e->isPlaying) << "Stop() before any Play leaves the flag";
    // The flag is still true here, so this also shows that Play() starts a routine whatever the
    // flag says.
    e->Play(-1);
    // Four per second means particles at 0, 0.25 and so on up to 2.0 s, which makes nine. The
    // extra 0.02 s keeps the ninth inside the run.
    Run(2.02, 0.01);
    EXPECT_EQ(Spawned(), 9);
    e->Stop();
    EXPECT_FALSE(e->isPlaying);
    // A routine that survived Stop() would add about four more particles in this second.
    Run(1);
    EXPECT_EQ(Spawned(), 9);
    // Every spawn point lay within the shape radius around the emitter.
    for (GameObject* root : GameObject::AllRoots()) {
        // Spawned copies are recognised by the template's name at the start of their own. The
        // emitter stands at the origin, so the length of a position is its distance from it.
        if (root->name().rfind("Flame", 0) == 0) {
            EXPECT_LE(glm::length(root->transform()->position()), 2.0f + 1e-5f);
        }
    }
}

TEST_F(EffectScriptsTest, AnEmissionCountBelowOneEmitsNothingAndSaysSoOnce) {
    // Looping is on, so the silence can't come from a finished run: the count of 0 alone has to
    // stop it. Both kinds of delay are tried, and the two calls share one warning.
    MySpawnParticle* e = Emitter(0, 0, true);
    Engine::LogCapture log;
    e->Play(0);
    EXPECT_FALSE(e->isPlaying);
    e->Play(0.5f);
    Run(1);
    EXPECT_FALSE(e->isPlaying);
    EXPECT_EQ(Spawned(), 0);
    EXPECT_EQ(log.Count("below 1"), 1);
}

TEST_F(EffectScriptsTest, MyParticleFliesForwardAndReturnsAfterItsLifetime) {
    auto prefab = GameObject::CreateTemplate("Spark");
    auto* mp = prefab->AddComponent<MyParticle>();
    mp->minSpeed = 2;
    mp->maxSpeed = 4;
    auto* ps = prefab->AddComponent<Engine::ParticleSystem>();
    ps->main.startLifetime = 0.5f;
    ps->main.playOnAwake = false;
    const glm::quat sideways = Engine::Transform::FromEuler({0, 90, 0});  // forward is +x
    // Starting at x = 1 rather than 0 shows that the flight is relative to the spawn point; the
    // checks subtract it again.
    GameObject* a = SimplePool::Spawn(prefab, {1, 0, 0}, sideways);
    Run(0.25, 0.01);
    const glm::vec3 p = a->transform()->position();
    // Speed-based over 100 units with the default out-quad ease.
    auto distanceAt = [](float speed, float t) {
        const float f = t * speed / 100.0f;
        return 100.0f * (1.0f - (1.0f - f) * (1.0f - f));
    };
    EXPECT_GE(p.x - 1, distanceAt(2, 0.25f) - 0.05f);
    EXPECT_LE(p.x - 1, distanceAt(4, 0.25f) + 0.05f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(p.z, 0, 1e-4f);
    // Together with the first run this makes 0.55 s, just past the 0.5 s lifetime.
    Run(0.3, 0.01);
    EXPECT_FALSE(a->activeSelf()) << "back in the pool after its lifetime";
    // Returned early: its tween dies with it.
    GameObject* b = SimplePool::Spawn(prefab, {0, 0, 0}, sideways);
    // The pool hands back the same object, so anything left over from the first flight would act
    // on this one.
    ASSERT_EQ(b, a);
    Run(0.1, 0.01);
    SimplePool::Despawn(b);
    // A tween that outlived the despawn would go on moving the hidden object, so the position is
    // kept and compared exactly after more frames.
    const glm::vec3 at = b->transform()->position();
    EXPECT_FALSE(Engine::Tweens::IsTweening(b->transform()));
    Run(0.3, 0.01);
    EXPECT_EQ(b->transform()->position(), at);
}

TEST_F(EffectScriptsTest, AutoClearTrailLeavesNoStreakAcrossARespawn) {
    // The run without the component is the control: it must show the streak, or the other run
    // would prove nothing.
    for (bool withClear : {false, true}) {
        SCOPED_TRACE(withClear ? "with AutoClearTrail" : "without");
        Engine::Runtime::Get().Reset();
        SimplePool::ClearForTesting();
        auto prefab = GameObject::CreateTemplate("Bullet");
        // Smaller than the 0.1 moves below, so each move is long enough to lay a new trail point.
        prefab->AddComponent<Engine::TrailRenderer>()->minVertexDistance = 0.05f;
        if (withClear) prefab->AddComponent<AutoClearTrail>();
        // glm takes w first, so {1, 0, 0, 0} is the identity rotation.
        GameObject* go = SimplePool::Spawn(prefab, {0, 0, 0}, {1, 0, 0, 0});
        for (int i = 0; i < 10; ++i) {
            go->transform()->SetPosition({0.1f * static_cast<float>(i), 0, 0});
            Run(0.02, 0.02);
        }
        SimplePool::Despawn(go);
        ASSERT_EQ(SimplePool::Spawn(prefab, {100, 0, 0}, {1, 0, 0, 0}), go);
        Run(0.02, 0.02);
        // A short move after the respawn gives the trail a stretch to draw even when the old
        // points are gone.
        go->transform()->SetPosition({100.5f, 0, 0});
        Run(0.02, 0.02);
        std::vector<Engine::SpriteVertex> strip;
        const auto* trail = go->GetComponent<Engine::TrailRenderer>();
        ASSERT_GT(trail->BuildStrip({0, 0, -1}, strip), 0);
        float nearest = 1e9f;
        for (const auto& v : strip) nearest = std::min(nearest, v.position.x);
        // Old points lie between x 0 and 0.9, new ones from 100 on, so 99 separates a cleared
        // trail from one stretched across the jump.
        EXPECT_EQ(nearest > 99.0f, withClear) << "nearest point drawn at x " << nearest;
    }
}

TEST_F(EffectScriptsTest, CountUpWritesItsStepsThenTheTarget) {
    Engine::LogCapture quiet;
    GameMgr* mgr = GameObject::Create("GameMgr")->AddComponent<GameMgr>();
    UltilEffect effect(mgr);
    struct Write {
        std::string text;
        double at;
    };
    struct Case {
        int from, to, split;
        std::vector<Write> expected;
    };
    // The wait is the 2 s total divided by the number of steps. From 0 to 10 in 4 steps gives 2.5
    // and 7.5, written as 2 and 8: halves go to the even number. A target below the start is
    // written at once. A gap of 3 can't fill 10 steps, so it is cut to 3 steps of 2/3 s.
    const Case cases[] = {
        {0, 10, 4, {{"n=0", 0}, {"n=2", 0.5}, {"n=5", 1}, {"n=8", 1.5}, {"n=10", 2}}},
        {5, 3, 4, {{"n=3", 0}}},
        {0, 3, 10, {{"n=0", 0}, {"n=1", 2.0 / 3}, {"n=2", 4.0 / 3}, {"n=3", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        Engine::WorldText* label = GameObject::Create("Score")->AddComponent<Engine::WorldText>();
        const double start = Time::time();
        std::vector<Write> seen;
        std::string last;
        // Notes a text only when it differs from the last one seen, with the time since the start.
        // It is called once before any frame to catch the write made inside the call itself.
        auto watch = [&] {
            if (label->text() != last) seen.push_back({last = label->text(), Time::time() - start});
        };
        effect.EffectIncreaseText(label, c.from, c.to, 2, c.split, "n={0}");
        watch();
        // Runs 2.5 s, half a second past the end, so a stray write after the target would show up
        // as an extra entry.
        for (int i = 0; i < 250; ++i) {
            Engine::Runtime::Get().Step(0.01);
            watch();
        }
        ASSERT_EQ(seen.size(), c.expected.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].text, c.expected[i].text);
            EXPECT_NEAR(seen[i].at, c.expected[i].at, 0.015);
        }
    }
    // The user-interface label takes the same writes, with a tick after each counted value.
    Engine::Text* ui = GameObject::Create("Coins")->AddComponent<Engine::Text>();
    int ticks = 0;
    // As in the third case, the split is cut to the gap: two steps of 0.1 s, hence two ticks.
    effect.EffectIncreaseText(ui, 0, 2, 0.2f, 5, "{0} coins", [&] { ++ticks; });
    EXPECT_EQ(ui->text(), "0 coins");
    Run(0.3, 0.01);
    EXPECT_EQ(ui->text(), "2 coins");
    EXPECT_EQ(ticks, 2);
}

TEST_F(EffectScriptsTest, SpawnFireEffectInsideAddsOneFire) {
    // Registration comes first so that the component types are known before a prefab is fetched.
    Engine::RegisterPresentation();
    ShellComponentTypes::Register();
    CitySmash::CityObjectComponentTypes::Register();
    PrefabsMgr prefabs(nullptr);
    const auto& fire = prefabs.GetPrefab(PrefabName::FireEffect);
    ASSERT_NE(fire, nullptr);
    // The true argument includes inactive objects, as the prefab is not live in the scene. The
    // later search on the house leaves it out, so the flames found there must be active.
    auto* flames = fire->GetComponentInChildren<Engine::ParticleSystem>(true);
    ASSERT_NE(flames, nullptr);
    EXPECT_TRUE(flames->main.loop);
    EXPECT_EQ(flames->main.startColor, Engine::Color::white());

    GameObject* house = GameObject::Create("House");
    house->transform()->SetPosition({4, 1, 0});
    UltilsFuntion::SpawnFireEffectInside(house->transform(), fire.get());
    // The repeated call must notice the fire already inside and add nothing.
    UltilsFuntion::SpawnFireEffectInside(house->transform(), fire.get());
    ASSERT_EQ(house->transform()->childCount(), 1);
    EXPECT_EQ(house->transform()->GetChild(0)->position(), glm::vec3(4, 1, 0));
    Run(0.5, 0.02);
    auto* live = house->GetComponentInChildren<Engine::ParticleSystem>();
    ASSERT_NE(live, nullptr);
    EXPECT_GT(live->particleCount(), 5);
    // The velocities are summed, so a single particle may drift down as long as the flames rise as
    // a whole.
    float rise = 0;
    for (int i = 0; i < live->particleCount(); ++i) rise += live->particle(i).velocity.y;
    EXPECT_GT(rise, 0) << "the flames go up";
}

} // namespace
