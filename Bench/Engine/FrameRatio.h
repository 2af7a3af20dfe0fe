#pragma once
// Timing shared by the drawing benchmarks: the engine's frame and a raw reference frame, run
// alternately in the same process so that their ratio holds on any machine.
#include <benchmark/benchmark.h>

#include <chrono>

namespace BenchFrames {

// False, with the benchmark marked skipped, when the machine gave no offscreen GL context.
inline bool HasContext(benchmark::State& state, bool ok) {
    if (!ok) state.SkipWithError("no offscreen GL context");
    return ok;
}

template <class F>
double Seconds(F&& frame, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

// Five engine frames, then five raw ones, per iteration; sets "ratio", "engineMs" and "rawMs".
template <class E, class R>
void RunRatio(benchmark::State& state, E&& engineFrame, R&& rawFrame) {
    double engine = 0, raw = 0;
    for (auto _ : state) {
        engine += Seconds(engineFrame, 5);
        raw += Seconds(rawFrame, 5);
    }
    state.counters["ratio"] = raw > 0 ? engine / raw : 0;
    state.counters["engineMs"] = 1000 * engine / static_cast<double>(state.iterations());
    state.counters["rawMs"] = 1000 * raw / static_cast<double>(state.iterations());
}

} // namespace BenchFrames
