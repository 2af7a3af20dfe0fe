/*
 * Measures what the engine's frame step costs when it drives 10,000 updates or coroutines, set
 * against a plain loop of as many virtual calls. MeasureFrames ties the two together: it fills the
 * runtime through a setup callback, times the steps, times the plain loop in the same process and
 * reports the ratio. A further benchmark times switching a small object tree off and on. The
 * engine benchmarks share the single Runtime, so each resets it before and after its work.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"

using namespace Engine;

namespace {

// Used by both sides of the comparison, so the ratio compares equal numbers of calls.
constexpr int kCount = 10000;

// The reference: a plain loop of virtual calls over a vector.
struct Steppable {
    virtual ~Steppable() = default;
    virtual void Step() = 0;
};
// Two kinds, so that the calls stay real virtual calls (no devirtualisation).
struct EmptyStep : Steppable {
    // The body does no work; the compiler barrier and noinline keep the call from being optimised
    // away.
    [[gnu::noinline]] void Step() override { benchmark::ClobberMemory(); }
};
struct OtherStep : Steppable {
    [[gnu::noinline]] void Step() override { benchmark::ClobberMemory(); }
};

// Alternates by index, even and odd, giving 5,000 of each kind in mixed order.
std::unique_ptr<Steppable> MakeStep(int i) {
    if (i % 2) return std::make_unique<OtherStep>();
    return std::make_unique<EmptyStep>();
}

// Returns the seconds of one pass over all objects, averaged over 2,000 passes or 20 million
// calls. It keeps its own clock because it runs inside another benchmark, and building the objects
// stays outside the timed part.
double PlainLoopSeconds() {
    std::vector<std::unique_ptr<Steppable>> owners;
    std::vector<Steppable*> items;
    for (int i = 0; i < kCount; ++i) {
        owners.push_back(MakeStep(i));
        items.push_back(owners.back().get());
    }
    benchmark::DoNotOptimize(items.data());
    constexpr int kReps = 2000;
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < kReps; ++r) {
        for (Steppable* s : items) s->Step();
        benchmark::ClobberMemory();
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / kReps;
}

class EmptyUpdate final : public Behaviour {
public:
    [[gnu::noinline]] void Update() override { benchmark::ClobberMemory(); }
};

// Never finishes, so each started routine is still waiting on every measured frame.
Routine ieEveryFrame() {
    for (;;) co_await WaitForNextFrame{};
}

// The setup runs after the reset, so the frame holds only what it creates. The plain loop is timed
// after the engine's clock has stopped and adds nothing to perFrame. A frame of 50 µs against a
// loop of 20 µs reports a ratio of 2.5.
template <class Setup>
void MeasureFrames(benchmark::State& state, Setup setup) {
    Runtime& rt = Runtime::Get();
    rt.Reset();
    setup();
    rt.Step(1.0 / 60);  // first-run steps and list pruning happen once
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) rt.Step(1.0 / 60);
    const auto t1 = std::chrono::steady_clock::now();
    const double perFrame = std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(state.iterations());
    const double plain = PlainLoopSeconds();
    // Seconds times 1e6 gives the microseconds the counter names promise.
    state.counters["plain_loop_us"] = plain * 1e6;
    state.counters["frame_us"] = perFrame * 1e6;
    state.counters["ratio_vs_plain"] = perFrame / plain;
    rt.Reset();
}

// The same loop as PlainLoopSeconds, but timed by the benchmark library so that it appears as a
// result of its own.
void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Steppable>> owners;
    std::vector<Steppable*> items;
    for (int i = 0; i < kCount; ++i) {
        owners.push_back(MakeStep(i));
        items.push_back(owners.back().get());
    }
    for (auto _ : state) {
        for (Steppable* s : items) s->Step();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop);

// Gives every behaviour its own object, so the cost includes visiting 10,000 separate objects.
void BM_FrameWith10kUpdates(benchmark::State& state) {
    MeasureFrames(state, [] {
        for (int i = 0; i < kCount; ++i) GameObject::Create("U")->AddComponent<EmptyUpdate>();
    });
}
BENCHMARK(BM_FrameWith10kUpdates);

// Starts all routines on one host, which leaves the resuming of coroutines as the main load rather
// than the number of objects.
void BM_FrameWith10kRoutines(benchmark::State& state) {
    MeasureFrames(state, [] {
        auto* host = GameObject::Create("Host")->AddComponent<Behaviour>();
        for (int i = 0; i < kCount; ++i) host->StartCoroutine(ieEveryFrame());
    });
}
BENCHMARK(BM_FrameWith10kRoutines);

} // namespace

namespace {

class Toggled final : public Behaviour {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// A pooled object's round trip: deactivate and reactivate a small tree (the pool's spawn).
void BM_SpawnDespawnSmallTree(benchmark::State& state) {
    Runtime::Get().Reset();
    GameObject* root = GameObject::Create("Pooled");
    root->AddComponent<Toggled>();
    // With the root this makes four objects, each with a Toggled. Only the root is switched below,
    // and each iteration ends with the tree active, as it began.
    for (int i = 0; i < 3; ++i) GameObject::Create("Part", root->transform())->AddComponent<Toggled>();
    for (auto _ : state) {
        root->SetActive(false);
        root->SetActive(true);
    }
    Runtime::Get().Reset();
}
BENCHMARK(BM_SpawnDespawnSmallTree);

} // namespace
