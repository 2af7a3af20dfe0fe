#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Engine {

// The review information the store hands out for one launch of its review flow.
struct ReviewInfo {
    int id = 0;
};

// One request to the review service, completed by the service (polled by the caller).
class ReviewOperation {
public:
    bool isDone() const { return done_; }
    // Empty when the request succeeded.
    const std::string& error() const { return error_; }
    const std::shared_ptr<ReviewInfo>& result() const { return result_; }

private:
    friend class InAppReviewService;
    bool done_ = false;
    std::string error_;
    std::shared_ptr<ReviewInfo> result_;
};

// The store's in-app review. A desktop has no store: a launched flow is handed to the presenter
// (a dialog that the UI draws) and ends when it closes; without one (headless runs, tests) it ends
// at once. Tests script the outcome of the requests.
class InAppReviewService {
public:
    // Draws the flow; calls `done` when the dialog closes.
    using FlowPresenter = std::function<void(std::function<void()> done)>;

    static InAppReviewService& Instance();

    // Asks for the information a review flow needs; done at once here.
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    // Shows the review flow; a used or absent information is an error. The operation is done
    // when the flow has ended.
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info);
    void SetFlowPresenter(FlowPresenter presenter) { presenter_ = std::move(presenter); }

    // Test script: requests fail while set.
    bool failRequests = false;
    int requestCount = 0;
    int launchCount = 0;
    // Launched flows that have ended.
    int completedCount = 0;

    // Forgets counters, script and presenter.
    void ResetForTesting();

private:
    int nextId_ = 1;
    int lastLaunchedId_ = 0;
    FlowPresenter presenter_;
};

} // namespace Engine
