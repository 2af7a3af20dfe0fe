#include "Engine/Jobs/JobPool.h"

#include <algorithm>

namespace Engine {
namespace {
thread_local const JobPool* tWorkerOf = nullptr;
// Set while a thread outside the pool waits in a call, since it runs batches itself.
thread_local const JobPool* tCallerOf = nullptr;

struct CallerMark {
    explicit CallerMark(const JobPool* pool) : previous(tCallerOf) { tCallerOf = pool; }
    ~CallerMark() { tCallerOf = previous; }
    const JobPool* previous;
};
} // namespace

JobPool::JobPool(int workerCount) {
    int n = std::max(1, workerCount);
    threads_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

JobPool::~JobPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

bool JobPool::OnWorkerThread() const { return tWorkerOf == this; }

void JobPool::Work(Job& job) {
    while (true) {
        int batch = job.nextBatch.fetch_add(1, std::memory_order_relaxed);
        if (batch >= job.batches) return;
        if (job.failed.load(std::memory_order_relaxed)) continue; // drain without running
        int begin = batch * job.batchSize; // batches * batchSize < count + batchSize, no overflow
        int end = begin + std::min(job.batchSize, job.count - begin);
        try {
            job.fn(job.context, begin, end);
        } catch (...) {
            std::lock_guard lock(job.errorMutex);
            if (!job.error) job.error = std::current_exception();
            job.failed.store(true, std::memory_order_relaxed);
        }
    }
}

void JobPool::RunInline(Job& job) {
    Work(job);
    if (job.error) std::rethrow_exception(job.error);
}

void JobPool::Execute(BatchFn fn, void* context, int count, int batchSize, bool callerHelps) {
    if (count <= 0) return;
    Job job;
    job.fn = fn;
    job.context = context;
    job.count = count;
    job.batchSize = std::clamp(batchSize, 1, count);
    job.batches = static_cast<int>((static_cast<long long>(count) + job.batchSize - 1) / job.batchSize);

    if (OnWorkerThread() || tCallerOf == this) {
        // A job inside a job: the other threads may all be busy with the outer one, so waiting
        // for them could deadlock.
        RunInline(job);
        return;
    }

    std::lock_guard call(callMutex_);
    CallerMark mark(this);
    {
        std::lock_guard lock(mutex_);
        current_ = &job;
        ++generation_;
    }
    if (job.batches == 1 && !callerHelps) wake_.notify_one();
    else wake_.notify_all();

    if (callerHelps) Work(job);

    {
        std::unique_lock lock(mutex_);
        // Every batch is handed out once the caller's Work returns (or a worker's); a worker
        // still inside may be finishing the last one.
        done_.wait(lock, [&] { return workersInside_ == 0 && job.nextBatch.load() >= job.batches; });
        current_ = nullptr;
    }
    if (job.error) std::rethrow_exception(job.error);
}

void JobPool::WorkerLoop() {
    tWorkerOf = this;
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
        Job* job = current_;
        if (job == nullptr) continue;
        ++workersInside_;
        lock.unlock();
        Work(*job);
        lock.lock();
        --workersInside_;
        if (workersInside_ == 0) done_.notify_all();
    }
}

} // namespace Engine
