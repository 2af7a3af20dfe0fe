#pragma once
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

// The store's in-app review. A desktop has no store: the flow is a log line, and tests script the
// outcome of the requests.
class InAppReviewService {
public:
    static InAppReviewService& Instance();

    // Asks for the information a review flow needs; done at once here.
    std::shared_ptr<ReviewOperation> RequestReviewFlow();
    // Shows the review flow; a used or absent information is an error.
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const std::shared_ptr<ReviewInfo>& info);

    // Test script: requests fail while set.
    bool failRequests = false;
    int requestCount = 0;
    int launchCount = 0;

    void ResetForTesting();

private:
    int nextId_ = 1;
    int lastLaunchedId_ = 0;
};

} // namespace Engine
