#pragma once
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace Engine {

// A fixed set of worker threads that runs one job at a time while its caller waits.
// Nothing is allocated per call: the job lives on the caller's stack and the call returns only
// once every worker has let go of it, so no job outlives the call that started it. An exception
// thrown by a job stops the handing out of further batches and is rethrown on the caller.
// A job that starts a job of its own (from a worker) runs it inline on that worker.
class JobPool {
public:
    // At least one worker.
    explicit JobPool(int workerCount);
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    int workerCount() const { return static_cast<int>(threads_.size()); }

    // Runs `job()` on one worker thread; the caller blocks until it is done.
    template <class F>
    void Run(F&& job) {
        using Fn = std::remove_reference_t<F>;
        Execute(&InvokeSingle<Fn>, const_cast<void*>(static_cast<const void*>(&job)), 1, 1, false);
    }

    // Calls `body(i)` for every i in [0, count), in batches of `batchSize` consecutive indices,
    // spread over the workers and the caller; returns when all are done.
    template <class F>
    void ParallelFor(int count, int batchSize, F&& body) {
        using Fn = std::remove_reference_t<F>;
        Execute(&InvokeEach<Fn>, const_cast<void*>(static_cast<const void*>(&body)), count, batchSize, true);
    }

    // Calls `body(begin, end)` once per batch of [0, count).
    template <class F>
    void ParallelForBatches(int count, int batchSize, F&& body) {
        using Fn = std::remove_reference_t<F>;
        Execute(&InvokeRange<Fn>, const_cast<void*>(static_cast<const void*>(&body)), count, batchSize, true);
    }

    // True on one of this pool's worker threads.
    bool OnWorkerThread() const;

private:
    using BatchFn = void (*)(void* context, int begin, int end);

    struct Job {
        // Read-only while the job runs.
        BatchFn fn = nullptr;
        void* context = nullptr;
        int count = 0;
        int batchSize = 1;
        int batches = 0;
        int batchesPerClaim = 1;
        // Written by every thread: each on its own cache line.
        alignas(64) std::atomic<std::int64_t> nextBatch{0}; // wide: the last claims may pass INT_MAX
        alignas(64) std::atomic<int> finishedBatches{0};
        std::atomic<bool> failed{false};
        std::mutex errorMutex;
        std::exception_ptr error;
    };

    template <class Fn>
    static void InvokeSingle(void* context, int, int) {
        (*static_cast<Fn*>(context))();
    }
    template <class Fn>
    static void InvokeEach(void* context, int begin, int end) {
        Fn& body = *static_cast<Fn*>(context);
        for (int i = begin; i < end; ++i) body(i);
    }
    template <class Fn>
    static void InvokeRange(void* context, int begin, int end) {
        (*static_cast<Fn*>(context))(begin, end);
    }

    void Execute(BatchFn fn, void* context, int count, int batchSize, bool callerHelps);
    static void RunInline(Job& job);
    static void Work(Job& job);
    void WorkerLoop();

    std::vector<std::thread> threads_;
    std::mutex callMutex_; // one job at a time from outside the pool
    // A worker wakes when the generation moves, counts itself in `active_` and only then looks
    // at `current_`; the caller clears `current_` and waits for `active_` to drop to zero
    // before its job goes out of scope.
    alignas(64) std::atomic<std::uint32_t> generation_{0};
    std::atomic<Job*> current_{nullptr};
    std::atomic<bool> stopping_{false};
    alignas(64) std::atomic<int> active_{0};
};

} // namespace Engine
