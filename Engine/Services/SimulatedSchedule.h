#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

// The pending work of a simulated network, on the real clock: steps run on the main thread in
// due order (ties in the order scheduled) when the network polls.
class SimulatedSchedule {
public:
    void After(double seconds, std::function<void()> step);
    // Runs every step due at `now`, including steps that those steps schedule for `now` or earlier.
    void RunDue(double now);
    void Clear();
    bool empty() const { return steps_.empty(); }

private:
    struct Step {
        double at;
        uint64_t seq;
        std::function<void()> run;
    };
    std::vector<Step> steps_;
    uint64_t nextSeq_ = 0;
};

} // namespace Engine
