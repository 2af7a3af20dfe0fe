/*
 * Times the simulation pass on the sandbox boards under two rule tables. Static initialisation
 * registers a benchmark for each combination of table, board kind and size; when one runs, it
 * builds its board and sends the frames through a harness bound to its table.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "Bench/SandboxBoards/PassBenchHarness.h"
#include "Bench/SandboxBoards/SandboxBoards.h"
#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"

namespace {

void BM_SimulationPass(benchmark::State& state, SandboxBoardKind kind, SandboxBoardSize size, const RuleTable* table)
{
    // Built outside the loop, so a second iteration would carry on from the evolved board;
    // Iterations(1) at registration keeps the run to one course from fresh.
    auto sandbox = MakeSandboxBoard(kind, size, 1);
    GridBoard& board = sandbox->board();
    SeededBoardRandom frames(2024);
    PassBenchHarness harness(table);

    for (auto _ : state) {
        harness.Clear();
        harness.RunFrames(board, frames);
    }
    benchmark::DoNotOptimize(harness.Sink());
    harness.Report(state.counters, static_cast<double>(board.MaxTile()), true);
}

int Register()
{
    const std::pair<const char*, SandboxBoardSize> sizes[] = {
        {"60k", kSandboxBoard60k}, {"100k", kSandboxBoard100k}, {"250k", kSandboxBoard250k},
        {"612x384", kSandboxBoard612x384}};
    // "Core": the static kinds and sand's movement only; "All": every family's rules.
    const std::pair<const char*, const RuleTable*> tables[] = {
        {"Core", &RuleTable::Core()}, {"All", &RuleTable::Default()}};
    for (const auto& [tableName, table] : tables) {
        for (SandboxBoardKind kind : AllSandboxBoardKinds()) {
            for (const auto& [label, size] : sizes) {
                const std::string name = "SimulationPass/" + std::string(tableName) + "/" +
                    std::string(SandboxBoardName(kind)) + "/" + label;
                // The table travels as a pointer that is read after Register has returned, so both
                // tables must still be alive then.
                benchmark::RegisterBenchmark(name.c_str(), BM_SimulationPass, kind, size, table)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    return 0;
}

const int kRegistered = Register();

} // namespace
