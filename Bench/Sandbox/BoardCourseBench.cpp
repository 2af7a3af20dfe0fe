/*
 * Times a board's whole course through a PassBenchHarness. Registration crosses the given boards
 * with three sizes; the single iteration builds the board anew, runs the frames with a fixed seed
 * and hands the harness's figures to the benchmark counters.
 */
#include "Bench/Sandbox/BoardCourseBench.h"

#include <benchmark/benchmark.h>

#include <utility>

namespace {

void BM_BoardCourse(benchmark::State& state, const BoardCourse& course, SandboxBoardSize size)
{
    PassBenchHarness harness;
    double cells = 0;
    for (auto _ : state) {
        auto sandbox = course.make(size);
        GridBoard& board = sandbox->board();
        cells = static_cast<double>(board.MaxTile());
        SeededBoardRandom frames(2024);
        harness.Clear();
        // The factory is called once per iteration, so state held by the step, such as a seeded
        // generator, starts over with each course.
        harness.RunFrames(board, frames, course.beforeFrame ? course.beforeFrame() : PassBenchHarness::BeforeFrame{});
    }
    benchmark::DoNotOptimize(harness.Sink());
    harness.Report(state.counters, cells);
}

} // namespace

void RegisterBoardCourses(const std::string& family, const std::vector<BoardCourse>& boards)
{
    const std::pair<const char*, SandboxBoardSize> sizes[] = {
        {"60k", kSandboxBoard60k}, {"100k", kSandboxBoard100k}, {"250k", kSandboxBoard250k}};
    for (const BoardCourse& course : boards) {
        for (const auto& [label, size] : sizes) {
            const std::string name = family + "/" + (course.name.empty() ? "" : course.name + "/") + label;
            benchmark::RegisterBenchmark(name.c_str(), BM_BoardCourse, course, size)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
}
