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
    Debug::Log("In-app review: the store's rating dialog opens here");
    return op;
}

void InAppReviewService::ResetForTesting() {
    failRequests = false;
    requestCount = 0;
    launchCount = 0;
    nextId_ = 1;
    lastLaunchedId_ = 0;
}

} // namespace Engine
