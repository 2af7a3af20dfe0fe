/*
 * Times every frame twice: a plain loop that reads one record per cell in the pass's visiting
 * order, then the board's real pass under the same frame number. RunFrames draws those numbers and
 * drops the warm-up timings, TimeFrame stores both durations side by side, and Percentile reduces
 * such a list to one figure.
 */
#include "Bench/SandboxBoards/PassBenchHarness.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "MainGame/Scripts/GameLogic/Grid/RuleTable.h"

namespace {

using Clock = std::chrono::steady_clock;

// Visits the cells in the pass's order and reads one whole 80-byte record for each (the
// harness's own array of them, so that the floor stays what it was before the board held its
// cells in a smaller form).
uint32_t FloorLoop(const TranformationTileJob& job, const BaseElement* records)
{
    const int32_t n = job.width * job.height;
    // The frame number rotates the shuffled order. With n = 10, rdNumber 23 and a shuffled index
    // of 8, the visit goes to 3 + 8 = 11, which wraps to 1.
    const int32_t shift = job.rdNumber % n;
    uint32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t index = shift + job.shuffleIndexs[i];
        index = index >= n ? index - n : index;
        sum += static_cast<uint32_t>(records[index].elementType);
    }
    return sum;
}

double Millis(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

PassBenchHarness::PassBenchHarness(const RuleTable* table)
    : table_(table != nullptr ? table : &RuleTable::Default())
{
    pass_.reserve(kFrames);
    floor_.reserve(kFrames);
}

void PassBenchHarness::Clear()
{
    pass_.clear();
    floor_.clear();
}

void PassBenchHarness::TimeFrame(GridBoard& board, int32_t rdNumber, bool keep)
{
    // Copied outside the timed span and only when the cell count changes. Stale contents do no
    // harm, since only the cost of reading counts.
    if (floorRecords_.size() != static_cast<size_t>(board.MaxTile())) {
        floorRecords_ = std::as_const(board).Tiles();
    }
    TranformationTileJob job = board.MakeJob();
    job.rdNumber = rdNumber;
    const auto f0 = Clock::now();
    // The sum reaches a member that Sink() exposes, so the compiler can't drop the loop as dead
    // code.
    sink_ += FloorLoop(job, floorRecords_.data());
    const auto f1 = Clock::now();
    board.RunPass(rdNumber, *table_);
    const auto f2 = Clock::now();
    if (keep) {
        floor_.push_back(Millis(f1 - f0));
        pass_.push_back(Millis(f2 - f1));
    }
}

void PassBenchHarness::RunFrames(GridBoard& board, SeededBoardRandom& frames, const BeforeFrame& beforeFrame)
{
    for (int frame = 0; frame < kWarmUpFrames + kFrames; ++frame) {
        const int32_t rdNumber = frames.Range(1, GridBoard::kRdNumberEnd);
        if (beforeFrame) {
            beforeFrame(board);
        }
        TimeFrame(board, rdNumber, frame >= kWarmUpFrames);
    }
}

double PassBenchHarness::Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank: 300 values at p = 0.99 give 296.51, so index 296. The list must
    // hold at least one value.
    const auto k = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(k, values.size() - 1)];
}
