/*
 * Runs queued functions on a fixed set of threads and reports each outcome through a state block
 * shared by worker and handle. Schedule queues the job with its state and wakes a worker, which
 * runs it outside the queue lock, stores any exception and marks it done. Either side may let go
 * of the state first.
 */
#include "Engine/Jobs/BackgroundJobs.h"

#include <algorithm>

namespace Engine {

bool JobHandle::IsDone() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->done;
}

void JobHandle::Wait() const {
    if (!state_) return;
    std::unique_lock lock(state_->mutex);
    // The condition is tested before sleeping, so a job that finished earlier returns at once.
    state_->finished.wait(lock, [&] { return state_->done; });
    if (state_->error) std::rethrow_exception(state_->error);
}

BackgroundJobs::BackgroundJobs(int workerCount) {
    const int n = std::max(1, workerCount);
    threads_.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

BackgroundJobs::~BackgroundJobs() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that a worker between testing the condition and falling asleep
        // cannot miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

JobHandle BackgroundJobs::Schedule(std::function<void()> job) {
    auto state = std::make_shared<BackgroundJobState>();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(job), state});
    }
    wake_.notify_one();
    return JobHandle(std::move(state));
}

void BackgroundJobs::WorkerLoop() {
    for (;;) {
        Queued q;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Stopping still drains the queue: a handle's owner may be waiting on it.
            if (queue_.empty()) return;
            q = std::move(queue_.front());
            queue_.pop_front();
        }
        std::exception_ptr error;
        try {
            q.job();
        } catch (...) {
            error = std::current_exception();
        }
        q.job = nullptr; // what the job captured goes before the handle reports done
        {
            std::lock_guard lock(q.state->mutex);
            q.state->error = error;
            q.state->done = true;
        }
        q.state->finished.notify_all();
    }
}

BackgroundJobs& BackgroundJobs::Shared() {
    // hardware_concurrency may return 0, which gives -1 here; the constructor raises that to one
    // worker.
    static BackgroundJobs jobs(static_cast<int>(std::thread::hardware_concurrency()) - 1);
    return jobs;
}

} // namespace Engine
