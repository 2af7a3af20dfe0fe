/*
 * Holds a single completion callback: a later OnCompleted replaces it, and Complete runs it once,
 * after setting done_.
 */
#include "Engine/Scene/AsyncOperation.h"

namespace Engine {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (done_) {
        if (callback) callback();
        return;
    }
    completed_ = std::move(callback);
}

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1;
    if (auto cb = std::move(completed_)) cb();
}

} // namespace Engine
