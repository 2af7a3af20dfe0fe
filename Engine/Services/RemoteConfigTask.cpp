/*
 * Keeps a request's outcome in one state shared by the handle's copies: Complete fills in result
 * and error and then publishes the status, while readers check the status before touching either.
 */
#include "Engine/Services/RemoteConfigTask.h"

namespace Engine {

RemoteConfigTask RemoteConfigTask::Pending() { return RemoteConfigTask(std::make_shared<State>()); }

RemoteConfigTask RemoteConfigTask::Completed(bool result) {
    RemoteConfigTask t = Pending();
    t.Complete(Status::Succeeded, result);
    return t;
}

RemoteConfigTask RemoteConfigTask::Failed(std::string error) {
    RemoteConfigTask t = Pending();
    t.Complete(Status::Faulted, false, std::move(error));
    return t;
}

RemoteConfigTask::Status RemoteConfigTask::status() const { return state_->status.load(std::memory_order_acquire); }

std::string RemoteConfigTask::Error() const { return IsCompleted() ? state_->error : std::string(); }

bool RemoteConfigTask::Result() const { return IsCompleted() && state_->result; }

void RemoteConfigTask::Complete(Status status, bool result, std::string error) const {
    if (status == Status::Pending || IsCompleted()) return;
    state_->result = result;
    state_->error = std::move(error);
    // The release store must stay last. It pairs with the acquire load in status(), so a thread
    // that sees a finished status also sees the result and error written before it.
    state_->status.store(status, std::memory_order_release);
}

} // namespace Engine
