#pragma once
#include <functional>
#include <memory>

namespace Engine {

// Work that finishes in a later frame (asynchronous loads). Polled once per frame by the
// runtime; a routine can wait for it with `co_await operation` (a shared_ptr to it).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    // Runs once, in the frame it completes (at once when already done).
    void OnCompleted(std::function<void()> callback);

protected:
    void Complete();
    float progress_ = 0;

private:
    bool done_ = false;
    std::function<void()> completed_;
};

} // namespace Engine
