#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Bench/SandboxBoards/GardenBoards.h"

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kFrames = 300;

using Clock = std::chrono::steady_clock;
using BoardMaker = std::function<std::unique_ptr<SandboxBoard>(SandboxBoardSize)>;

// Visits the cells in the pass's order and reads each record once.
uint32_t FloorLoop(const TranformationTileJob& job)
{
    const int32_t n = job.width * job.height;
    const int32_t shift = job.rdNumber % n;
    uint32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t index = shift + job.shuffleIndexs[i];
        index = index >= n ? index - n : index;
        sum += static_cast<uint32_t>(job.arrayTiles[index].elementType);
    }
    return sum;
}

double Millis(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto k = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(k, values.size() - 1)];
}

// The board evolves over the measured frames (seeds fall and settle, sprouts climb, rot
// spreads, fish and ants wander): the figures cover that course from a fresh board.
void BM_GardenPass(benchmark::State& state, const BoardMaker& make, SandboxBoardSize size)
{
    std::vector<double> pass;
    std::vector<double> floor;
    uint32_t sink = 0;
    double cells = 0;
    for (auto _ : state) {
        auto sandbox = make(size);
        GridBoard& board = sandbox->board();
        cells = static_cast<double>(board.MaxTile());
        SeededBoardRandom frames(2024);
        pass.clear();
        floor.clear();
        for (int frame = 0; frame < kWarmUpFrames + kFrames; ++frame) {
            const int32_t rdNumber = frames.Range(1, GridBoard::kRdNumberEnd);
            TranformationTileJob job = board.MakeJob();
            job.rdNumber = rdNumber;
            const auto f0 = Clock::now();
            sink += FloorLoop(job);
            const auto f1 = Clock::now();
            board.RunPass(rdNumber);
            const auto f2 = Clock::now();
            if (frame >= kWarmUpFrames) {
                floor.push_back(Millis(f1 - f0));
                pass.push_back(Millis(f2 - f1));
            }
        }
    }
    benchmark::DoNotOptimize(sink);
    const double passMedian = Percentile(pass, 0.5);
    const double floorMedian = Percentile(floor, 0.5);
    state.counters["cells"] = cells;
    state.counters["pass_ns_per_cell"] = passMedian * 1e6 / cells;
    state.counters["pass_ms_median"] = passMedian;
    state.counters["pass_ms_p99"] = Percentile(pass, 0.99);
    state.counters["floor_ms_median"] = floorMedian;
    state.counters["pass_over_floor"] = passMedian / floorMedian;
}

int Register()
{
    const std::pair<const char*, BoardMaker> boards[] = {
        {"Garden", [](SandboxBoardSize s) { return MakeGardenBoard(s); }},
        {"Mixed", [](SandboxBoardSize s) { return MakeSandboxBoard(SandboxBoardKind::Mixed, s); }},
    };
    const std::pair<const char*, SandboxBoardSize> sizes[] = {
        {"60k", kSandboxBoard60k}, {"100k", kSandboxBoard100k}, {"250k", kSandboxBoard250k}};
    for (const auto& [board, make] : boards) {
        for (const auto& [label, size] : sizes) {
            const std::string name = "GardenPass/" + std::string(board) + "/" + label;
            benchmark::RegisterBenchmark(name.c_str(), BM_GardenPass, make, size)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return 0;
}

const int kRegistered = Register();

} // namespace
