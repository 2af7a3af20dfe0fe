/*
 * Hands out numbered review information and launches it into a flow that ends through the
 * presenter's callback, or at once without a presenter. Operations are shared objects, so the
 * caller sees a later completion on the one it already holds.
 */
#include "Engine/Services/InAppReviewService.h"

#include "Engine/Core/Debug.h"

namespace Engine {

InAppReviewService& InAppReviewService::Instance() {
    static InAppReviewService service;
    return service;
}

std::shared_ptr<ReviewOperation> InAppReviewService::RequestReviewFlow() {
    ++requestCount;
    auto op = std::make_shared<ReviewOperation>();
    op->done_ = true;
    if (failRequests) {
        op->error_ = "review information unavailable";
    } else {
        op->result_ = std::make_shared<ReviewInfo>(ReviewInfo{nextId_++});
    }
    return op;
}

std::shared_ptr<ReviewOperation> InAppReviewService::LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info) {
    auto op = std::make_shared<ReviewOperation>();
    op->done_ = true;
    if (!info || info->id == lastLaunchedId_) {
        op->error_ = "no review information";
        return op;
    }
    lastLaunchedId_ = info->id;
    ++launchCount;
    if (!presenter_) {
        op->done_ = true;
        ++completedCount;
        Debug::Log("In-app review: no dialog to show; the flow ends at once");
        return op;
    }
    // Cleared before the presenter runs, because it may call the callback immediately; clearing
    // afterwards would undo that.
    op->done_ = false;
    // The flow ends once, however often the presenter reports it.
    presenter_([this, op] {
        if (op->done_) return;
        op->done_ = true;
        ++completedCount;
    });
    return op;
}

void InAppReviewService::ResetForTesting() {
    failRequests = false;
    requestCount = 0;
    launchCount = 0;
    completedCount = 0;
    nextId_ = 1;
    // Reset together with nextId_: a leftover 1 here would make the launch of the first new
    // information, id 1, fail.
    lastLaunchedId_ = 0;
    presenter_ = nullptr;
}

} // namespace Engine
