#include <benchmark/benchmark.h>

#include <chrono>

#include "Bench/PhysicsScenes/PhysicsScenes.h"
#include "Bench/PhysicsScenes/RawCircleBox.h"
#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"

using namespace Engine;

namespace {

// 10 s of game time: 500 fixed steps of 0.02 s.
constexpr int kSteps = 500;

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// 750 dynamic circles of radius 0.05 falling into a walled box: our components (transform sync,
// write-back, contact records and their dispatch, one frame of the runtime per fixed step)
// against the same world built and stepped on Box2D alone, in the same run.
void BM_Physics2DCircleBox(benchmark::State& state) {
    Runtime& rt = Runtime::Get();
    double ours = 0, raw = 0;
    for (auto _ : state) {
        rt.Reset();
        const auto circles = PhysicsScenes::BuildCircleBox();
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) rt.Step(Time::fixedDeltaTime());
        ours += Seconds(t0);
        benchmark::DoNotOptimize(PhysicsScenes::HashPoses(circles));
        rt.Reset();

        RawCircleBox reference(PhysicsScenes::kBenchCircles, PhysicsScenes::kBenchRadius);
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kSteps; ++i) reference.Step();
        raw += Seconds(t0);
        benchmark::DoNotOptimize(reference.Hash());
    }
    const double steps = static_cast<double>(state.iterations()) * kSteps;
    state.counters["ours_ms_per_step"] = ours / steps * 1e3;
    state.counters["raw_ms_per_step"] = raw / steps * 1e3;
    state.counters["ratio_vs_raw"] = ours / raw;
}
BENCHMARK(BM_Physics2DCircleBox)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
