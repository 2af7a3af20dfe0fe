#include <benchmark/benchmark.h>

#include <string>

#include "Bench/Sandbox/BoardCourseBench.h"
#include "Bench/SandboxBoards/FireBoards.h"
#include "Bench/SandboxBoards/PassBenchHarness.h"

namespace {

constexpr int kFlashes = 15;

// The single frame in which a nuclear bomb flashes the whole mixed board.
void BM_NuclearFlash(benchmark::State& state, SandboxBoardSize size)
{
    PassBenchHarness harness;
    double cells = 0;
    for (auto _ : state) {
        harness.Clear();
        for (int flash = 0; flash < kFlashes; ++flash) {
            auto sandbox = MakeNuclearFlashBoard(size, 1);
            GridBoard& board = sandbox->board();
            cells = board.MaxTile();
            harness.TimeFrame(board, 1 + flash * 7919);
        }
    }
    benchmark::DoNotOptimize(harness.Sink());
    harness.Report(state.counters, cells);
}

int Register()
{
    // The storm burns down over the measured frames: the figures cover its whole course.
    RegisterBoardCourses("FireStorm", {{"", [](SandboxBoardSize s) { return MakeFireStormBoard(s); }, {}}});
    const std::pair<const char*, SandboxBoardSize> sizes[] = {
        {"60k", kSandboxBoard60k}, {"100k", kSandboxBoard100k}, {"250k", kSandboxBoard250k}};
    for (const auto& [label, size] : sizes) {
        benchmark::RegisterBenchmark(("NuclearFlash/" + std::string(label)).c_str(), BM_NuclearFlash, size)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}

const int kRegistered = Register();

} // namespace
