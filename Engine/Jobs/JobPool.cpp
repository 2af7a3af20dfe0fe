#include "Engine/Jobs/JobPool.h"

#include <algorithm>
#include <chrono>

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

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins for a short while on `ready()`: jobs come in quick succession (the sandbox's colour job
// follows its simulation job) and a sleep and wake-up costs tens of microseconds.
template <class Ready>
bool SpinFor(std::chrono::microseconds limit, Ready ready) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        for (int i = 0; i < 64; ++i) {
            if (ready()) return true;
            CpuRelax();
        }
        if (std::chrono::steady_clock::now() >= deadline) return ready();
    }
}

constexpr std::chrono::microseconds kSpin{50};

// Waits until `ready()` holds: spinning first, then asleep on `signal`, whose value the other
// side changes and notifies.
template <class T, class Ready>
void AwaitChange(std::atomic<T>& signal, Ready ready) {
    if (SpinFor(kSpin, ready)) return;
    while (true) {
        T seen = signal.load();
        if (ready()) return;
        signal.wait(seen);
    }
}
} // namespace

JobPool::JobPool(int workerCount) {
    int n = std::max(1, workerCount);
    threads_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

JobPool::~JobPool() {
    stopping_.store(true);
    generation_.fetch_add(1);
    generation_.notify_all();
    for (auto& t : threads_) t.join();
}

bool JobPool::OnWorkerThread() const { return tWorkerOf == this; }

void JobPool::Work(Job& job) {
    while (true) {
        std::int64_t claimed = job.nextBatch.fetch_add(job.batchesPerClaim, std::memory_order_relaxed);
        if (claimed >= job.batches) return;
        int first = static_cast<int>(claimed);
        int last = static_cast<int>(std::min<std::int64_t>(job.batches, claimed + job.batchesPerClaim));
        for (int batch = first; batch < last; ++batch) {
            if (job.failed.load(std::memory_order_relaxed)) break; // drain without running
            int begin = batch * job.batchSize; // batches * batchSize < count + batchSize: no overflow
            int end = begin + std::min(job.batchSize, job.count - begin);
            try {
                job.fn(job.context, begin, end);
            } catch (...) {
                std::lock_guard lock(job.errorMutex);
                if (!job.error) job.error = std::current_exception();
                job.failed.store(true, std::memory_order_relaxed);
            }
        }
        // The job outlives this: its caller waits for `active_` after seeing every batch done.
        if (job.finishedBatches.fetch_add(last - first, std::memory_order_acq_rel) + (last - first) == job.batches) {
            job.finishedBatches.notify_all();
        }
    }
}

void JobPool::RunInline(Job& job) {
    for (int batch = 0; batch < job.batches; ++batch) {
        int begin = batch * job.batchSize;
        job.fn(job.context, begin, begin + std::min(job.batchSize, job.count - begin));
    }
}

void JobPool::Execute(BatchFn fn, void* context, int count, int batchSize, bool callerHelps) {
    if (count <= 0) return;
    Job job;
    job.fn = fn;
    job.context = context;
    job.count = count;
    job.batchSize = std::clamp(batchSize, 1, count);
    job.batches = static_cast<int>((static_cast<long long>(count) + job.batchSize - 1) / job.batchSize);

    // A job inside a job runs where it is: the other threads may all be busy with the outer one,
    // so waiting for them could deadlock. One batch is not worth a hand-over either.
    if (OnWorkerThread() || tCallerOf == this || (callerHelps && job.batches == 1)) {
        RunInline(job);
        return;
    }

    const int threads = workerCount() + (callerHelps ? 1 : 0);
    // Claiming a few batches at a time keeps the shared counter cool; eight claims per thread
    // still balance uneven batches.
    job.batchesPerClaim = std::max(1, job.batches / (threads * 8));
    const int claims = (job.batches + job.batchesPerClaim - 1) / job.batchesPerClaim;
    const int helpers = std::min(workerCount(), callerHelps ? claims - 1 : claims);

    std::lock_guard call(callMutex_);
    CallerMark mark(this);
    current_.store(&job);
    generation_.fetch_add(1);
    if (helpers >= workerCount()) {
        generation_.notify_all();
    } else {
        for (int i = 0; i < helpers; ++i) generation_.notify_one();
    }

    if (callerHelps) Work(job);
    AwaitChange(job.finishedBatches, [&] { return job.finishedBatches.load() >= job.batches; });
    current_.store(nullptr);
    AwaitChange(active_, [&] { return active_.load() == 0; });

    if (job.error) std::rethrow_exception(job.error);
}

void JobPool::WorkerLoop() {
    tWorkerOf = this;
    std::uint32_t seen = 0;
    while (true) {
        SpinFor(kSpin, [&] { return generation_.load(std::memory_order_relaxed) != seen; });
        generation_.wait(seen);
        seen = generation_.load();
        if (stopping_.load()) return;
        // Count in before looking at the job, so that its caller cannot let it go meanwhile.
        active_.fetch_add(1);
        if (Job* job = current_.load()) Work(*job);
        if (active_.fetch_sub(1) == 1) active_.notify_all();
    }
}

} // namespace Engine
