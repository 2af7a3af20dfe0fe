#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "Bench/SandboxBoards/LiquidGasBoards.h"
#include "Bench/SandboxBoards/PassBenchHarness.h"

namespace {

using BoardMaker = std::function<std::unique_ptr<SandboxBoard>(SandboxBoardSize)>;

// The board evolves over the measured frames (lava cools, nitrogen boils off, water levels):
// the figures cover that course from a fresh board.
void BM_LiquidGasPass(benchmark::State& state, const BoardMaker& make, SandboxBoardSize size)
{
    PassBenchHarness harness;
    double cells = 0;
    for (auto _ : state) {
        auto sandbox = make(size);
        GridBoard& board = sandbox->board();
        cells = static_cast<double>(board.MaxTile());
        SeededBoardRandom frames(2024);
        harness.Clear();
        harness.RunFrames(board, frames);
    }
    benchmark::DoNotOptimize(harness.Sink());
    harness.Report(state.counters, cells);
}

int Register()
{
    const std::pair<const char*, BoardMaker> boards[] = {
        {"FullWater", [](SandboxBoardSize s) { return MakeFullWaterBoard(s); }},
        {"HotAndCold", [](SandboxBoardSize s) { return MakeHotAndColdBoard(s); }},
        {"Mixed", [](SandboxBoardSize s) { return MakeSandboxBoard(SandboxBoardKind::Mixed, s); }},
    };
    const std::pair<const char*, SandboxBoardSize> sizes[] = {
        {"60k", kSandboxBoard60k}, {"100k", kSandboxBoard100k}, {"250k", kSandboxBoard250k}};
    for (const auto& [board, make] : boards) {
        for (const auto& [label, size] : sizes) {
            const std::string name = "LiquidGasPass/" + std::string(board) + "/" + label;
            benchmark::RegisterBenchmark(name.c_str(), BM_LiquidGasPass, make, size)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return 0;
}

const int kRegistered = Register();

} // namespace
