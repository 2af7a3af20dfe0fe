#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "MainGame/Scripts/GameLogic/Grid/BoardRandom.h"
#include "MainGame/Scripts/GameLogic/Grid/GridBoard.h"

class RuleTable;

// Times a board's pass frame by frame against a floor loop that visits the cells in the same
// order, so a figure reads as "pass cost over the cost of just touching every cell".
class PassBenchHarness {
public:
    static constexpr int kWarmUpFrames = 30;
    static constexpr int kFrames = 300;

    // Runs before each frame's job is made (e.g. to seed new objects), untimed.
    using BeforeFrame = std::function<void(GridBoard&)>;

    // With no table the board's default rules run.
    explicit PassBenchHarness(const RuleTable* table = nullptr);

    // Forgets the kept timings (the sink keeps adding up).
    void Clear();

    // One frame: the floor loop, then the pass; kept only when `keep`.
    void TimeFrame(GridBoard& board, int32_t rdNumber, bool keep = true);

    // The warm-up frames, then the measured ones, each drawing its frame number from `frames`.
    void RunFrames(GridBoard& board, SeededBoardRandom& frames, const BeforeFrame& beforeFrame = {});

    uint32_t Sink() const { return sink_; }

    // Writes the standard counters into a benchmark's counter map; `floorP99` adds the floor's.
    template <class Counters>
    void Report(Counters& counters, double cells, bool floorP99 = false) const
    {
        const double passMedian = Percentile(pass_, 0.5);
        const double floorMedian = Percentile(floor_, 0.5);
        counters["cells"] = cells;
        counters["pass_ns_per_cell"] = passMedian * 1e6 / cells;
        counters["pass_ms_median"] = passMedian;
        counters["pass_ms_p99"] = Percentile(pass_, 0.99);
        counters["floor_ms_median"] = floorMedian;
        if (floorP99) {
            counters["floor_ms_p99"] = Percentile(floor_, 0.99);
        }
        counters["pass_over_floor"] = passMedian / floorMedian;
    }

    static double Percentile(std::vector<double> values, double p);

private:
    const RuleTable* table_;
    std::vector<double> pass_;
    std::vector<double> floor_;
    std::vector<BaseElement> floorRecords_;
    uint32_t sink_ = 0;
};
