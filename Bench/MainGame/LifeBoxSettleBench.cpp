/*
 * Times a crowded 2D box of pooled circle bodies twice per iteration, once with the game's element
 * components attached and once with bare bodies, and reports both frame times and their ratio.
 * Settle does one complete run: it empties the shared runtime and the object pool, reseeds the
 * random generator, spawns from two templates, steps the frames and clears up again. Because that
 * state is global, the runs must follow one another and each must start from the same reset.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "Bench/PhysicsScenes/PhysicsScenes.h"
#include "Engine/Core/Random.h"
#include "Engine/Physics2D/CircleCollider2D.h"
#include "Engine/Physics2D/Rigidbody2D.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "MainGame/Scripts/DotElement/BaseDotElement.h"
#include "MainGame/Scripts/DotElement/SparkElement.h"
#include "MainGame/Scripts/GameLogic/PsychicDustMgr.h"
#include "MainGame/Scripts/Utils/SimplePool.h"

using namespace Engine;

namespace {

constexpr int kDrops = 750;
constexpr int kSparks = 100;
constexpr int kFrames = 600;
constexpr double kFrame = 1.0 / 90;

// The kind matters only when element is true; otherwise the template carries just the layer, body
// and circle, which is the baseline. The caller holds the returned pointer for as long as it
// spawns from it.
std::shared_ptr<GameObject> Template(const char* name, int layer, float radius, bool element, DotElementType kind) {
    auto t = GameObject::CreateTemplate(name);
    t->SetLayer(layer);
    t->AddComponent<Rigidbody2D>();
    t->AddComponent<CircleCollider2D>()->SetRadius(radius);
    if (element && kind == DotElementType::Spark) {
        auto* spark = t->AddComponent<SparkElement>();
        spark->elementType = kind;
        spark->lifeTime = 1000;  // the sparks stay for the whole run
    } else if (element) {
        t->AddComponent<BaseDotElement>()->elementType = kind;
    }
    return t;
}

// A full life box, 750 drops and 100 sparks poured into a 3 x 5 walled box, stepped for 600
// frames at 90 fps; returns the mean frame time.
double Settle(bool elements) {
    Runtime& rt = Runtime::Get();
    rt.Reset();
    SimplePool::ClearForTesting();
    Random::InitState(7);
    PhysicsScenes::NameLayers();
    GameObject* mgrObject = GameObject::Create("PsychicDustMgr");
    mgrObject->AddComponent<PsychicDustMgr>();
    PhysicsScenes::BuildWalledBox({0, 0}, PhysicsScenes::kBenchInner, PhysicsScenes::kBenchWall);
    auto drop = Template("water", PhysicsScenes::kLiquid, 0.045f, elements, DotElementType::Water);
    auto spark = Template("spark", PhysicsScenes::kPowder, 0.015f, elements, DotElementType::Spark);
    const glm::quat id{1, 0, 0, 0};
    const float pitch = 0.1f;
    // Rows of 29 drops fill from the bottom: drop 100 is column 13 of row 3, at (-0.15, -2.1). The
    // 750 drops make 26 rows, the top one at y = 0.1, below the lowest sparks at 0.6.
    for (int i = 0; i < kDrops; ++i) {
        const glm::vec3 at{-1.45f + pitch * float(i % 29), -2.4f + pitch * float(i / 29), 0};
        SimplePool::Spawn(drop, at, id);
    }
    for (int i = 0; i < kSparks; ++i) {
        const float degrees = 36.0f * float(i % 10) + 7.0f * float(i / 10);
        GameObject* s = SimplePool::Spawn(spark, {-1.35f + 0.3f * float(i % 10), 0.6f + 0.2f * float(i / 10), 0},
                                          glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
        // Only the bare run sets a velocity here, along the spark's own right axis, so its sparks
        // are also moving when the timing starts.
        if (!elements) {
            const glm::vec3 r = s->transform()->right();
            s->GetComponent<Rigidbody2D>()->SetVelocity(glm::vec2(r.x, r.y) * Random::Range(8.0f, 10.0f));
        }
    }
    // The clock starts after the spawning, so the result holds stepping alone.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) rt.Step(kFrame);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    rt.Reset();
    SimplePool::ClearForTesting();
    return seconds / kFrames;
}

// The element components (counting, contact rules, spark flicker and timers) against the same
// bodies without them, in the same run.
void BM_LifeBoxSettle(benchmark::State& state) {
    double withElements = 0, bare = 0;
    for (auto _ : state) {
        withElements += Settle(true);
        bare += Settle(false);
    }
    const double n = static_cast<double>(state.iterations());
    // Settle returns seconds per frame, hence the factor 1e3; the ratio needs no division by n,
    // since both sums cover the same iterations.
    state.counters["elements_ms_per_frame"] = withElements / n * 1e3;
    state.counters["bare_ms_per_frame"] = bare / n * 1e3;
    state.counters["ratio"] = withElements / bare;
}
BENCHMARK(BM_LifeBoxSettle)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
