#pragma once
#include <atomic>
#include <memory>
#include <string>

namespace Engine {

// Handle of an asynchronous remote-configuration request, completed by the service's Poll()
// and read by the caller once per frame. Copies share one request.
class RemoteConfigTask {
public:
    enum class Status { Pending, Succeeded, Faulted, Canceled };

    // A task that is already done.
    static RemoteConfigTask Completed(bool result = true);
    static RemoteConfigTask Failed(std::string error);
    // A task the caller completes (the service).
    static RemoteConfigTask Pending();

    bool IsCompleted() const { return status() != Status::Pending; }
    bool IsSucceeded() const { return status() == Status::Succeeded; }
    bool IsFaulted() const { return status() == Status::Faulted; }
    bool IsCanceled() const { return status() == Status::Canceled; }
    Status status() const;
    // The failure's message; empty unless faulted or canceled.
    std::string Error() const;
    // For an activation: whether new values were activated.
    bool Result() const;

    // Completes a pending task once; later calls do nothing.
    void Complete(Status status, bool result = false, std::string error = {}) const;

private:
    struct State {
        std::atomic<Status> status{Status::Pending};
        bool result = false;
        std::string error;
    };
    explicit RemoteConfigTask(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

} // namespace Engine
