#pragma once
#include "Engine/Jobs/JobPool.h"

namespace Engine {

// The runtime's shared worker pool: hardware concurrency minus the caller's own thread, at
// least one worker. Started on first use.
class JobSystem {
public:
    static JobPool& Pool();

    template <class F>
    static void Run(F&& job) {
        Pool().Run(std::forward<F>(job));
    }
    template <class F>
    static void ParallelFor(int count, int batchSize, F&& body) {
        Pool().ParallelFor(count, batchSize, std::forward<F>(body));
    }
    template <class F>
    static void ParallelForBatches(int count, int batchSize, F&& body) {
        Pool().ParallelForBatches(count, batchSize, std::forward<F>(body));
    }
    static int WorkerCount() { return Pool().workerCount(); }
};

} // namespace Engine
