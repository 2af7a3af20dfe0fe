#include <benchmark/benchmark.h>

#include <string>

#include "Bench/SandboxBoards/BoltBoards.h"
#include "Bench/SandboxBoards/PassBenchHarness.h"

namespace {

enum class Board { Mixed, Bolts };

// Per frame (the bolt board first gets its ten seeds, untimed): the floor loop, then the pass,
// over the same order.
void BM_MetalPump(benchmark::State& state, Board kind, SandboxBoardSize size)
{
    PassBenchHarness harness;
    double cells = 0;
    for (auto _ : state) {
        auto sandbox = kind == Board::Mixed ? MakeSandboxBoard(SandboxBoardKind::Mixed, size, 1) : MakeBoltBoard(size, 1);
        GridBoard& board = sandbox->board();
        cells = board.MaxTile();
        SeededBoardRandom frames(2024);
        SeededBoardRandom seeds(99);
        harness.Clear();
        PassBenchHarness::BeforeFrame seedBolts;
        if (kind == Board::Bolts) {
            seedBolts = [&seeds](GridBoard& b) { SeedBolts(b, seeds); };
        }
        harness.RunFrames(board, frames, seedBolts);
    }
    benchmark::DoNotOptimize(harness.Sink());
    harness.Report(state.counters, cells);
}

int Register()
{
    const std::pair<const char*, SandboxBoardSize> sizes[] = {
        {"60k", kSandboxBoard60k}, {"100k", kSandboxBoard100k}, {"250k", kSandboxBoard250k}};
    const std::pair<const char*, Board> boards[] = {{"Mixed", Board::Mixed}, {"TenBolts", Board::Bolts}};
    for (const auto& [boardName, kind] : boards) {
        for (const auto& [label, size] : sizes) {
            const std::string name = "MetalPump/" + std::string(boardName) + "/" + label;
            benchmark::RegisterBenchmark(name.c_str(), BM_MetalPump, kind, size)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return 0;
}

const int kRegistered = Register();

} // namespace
