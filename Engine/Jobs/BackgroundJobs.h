#pragma once
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

// What a background job shares with its handle: done once the job has run.
struct BackgroundJobState {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr error;
};

// The main thread's view of one background job: poll IsDone each frame, or Wait when the
// result is due. A default handle is done.
class JobHandle {
public:
    JobHandle() = default;
    explicit JobHandle(std::shared_ptr<BackgroundJobState> s) : state_(std::move(s)) {}

    bool IsDone() const;
    // Blocks until the job has run; rethrows what it threw.
    void Wait() const;
    bool valid() const { return state_ != nullptr; }

private:
    std::shared_ptr<BackgroundJobState> state_;
};

// Worker threads that run jobs started from the main thread and keep running them after the
// call returns, unlike JobPool::Run. Each job gets a handle; the caller owns whatever the job
// writes into and must wait on the handle before that goes away. Jobs run in the order given
// when there is one worker, in any order otherwise.
class BackgroundJobs {
public:
    // At least one worker.
    explicit BackgroundJobs(int workerCount);
    // Runs every queued job before it returns.
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    JobHandle Schedule(std::function<void()> job);
    int workerCount() const { return static_cast<int>(threads_.size()); }

    // The runtime's shared set: hardware concurrency minus the main thread, at least one.
    static BackgroundJobs& Shared();

private:
    struct Queued {
        std::function<void()> job;
        std::shared_ptr<BackgroundJobState> state;
    };
    void WorkerLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace Engine
