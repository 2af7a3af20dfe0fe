#include "Engine/Jobs/JobSystem.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

// The sandbox's colour job: copy each cell's colour into its texture pixel, in batches of 64.
constexpr int kCells = 512 * 512;

struct Cell {
    std::uint32_t color;
    std::uint8_t payload[60];
};

struct Board {
    std::vector<Cell> cells = std::vector<Cell>(kCells);
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kCells);
    Board() {
        for (int i = 0; i < kCells; ++i) cells[static_cast<std::size_t>(i)].color = static_cast<std::uint32_t>(i) * 2654435761u;
    }
};

void BM_ColourCopyPlainLoop(benchmark::State& state) {
    Board board;
    for (auto _ : state) {
        for (int i = 0; i < kCells; ++i) board.pixels[static_cast<std::size_t>(i)] = board.cells[static_cast<std::size_t>(i)].color;
        benchmark::DoNotOptimize(board.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ColourCopyPlainLoop);

void BM_ColourCopyParallelFor64(benchmark::State& state) {
    Board board;
    Engine::JobSystem::Pool(); // start the workers outside the timing
    for (auto _ : state) {
        Engine::JobSystem::ParallelFor(kCells, 64, [&](int i) {
            board.pixels[static_cast<std::size_t>(i)] = board.cells[static_cast<std::size_t>(i)].color;
        });
        benchmark::DoNotOptimize(board.pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["workers"] = Engine::JobSystem::WorkerCount();
}
BENCHMARK(BM_ColourCopyParallelFor64)->UseRealTime();

// The fixed cost of handing one job to a worker and waiting for it.
void BM_RunEmptyJob(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) {
        Engine::JobSystem::Run([&] { ++n; });
    }
    benchmark::DoNotOptimize(n);
}
BENCHMARK(BM_RunEmptyJob)->UseRealTime();

} // namespace
