#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

struct HttpResponse {
    // The exchange ended with an HTTP answer (of any status). False for connection errors,
    // time-outs, refused URLs and bodies over the cap; `error` then says why.
    bool succeeded = false;
    bool timedOut = false;
    long status = 0;
    std::string body;
    std::string error;
};

struct HttpGetOptions {
    double timeoutSeconds = 10.0;
    // Larger bodies end the request with an error instead of filling memory.
    std::size_t maxBodyBytes = 64 * 1024;
};

// One request in flight. Becomes done only inside HttpClient::Poll, on the thread that polls.
class HttpRequest {
public:
    bool IsDone() const { return done_; }
    const HttpResponse& Response() const { return response_; }
    // Share of the body received, 0 to 1 (0 while the size is unknown, 1 once done).
    float DownloadProgress() const { return done_ ? 1.0f : progress_.load(); }

private:
    friend class HttpClient;
    friend struct HttpTransfer;
    bool done_ = false;
    std::atomic<float> progress_{0.0f};
    HttpResponse response_;
};

// A form's fields, sent URL-encoded in the order given.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

// HTTP GET and form POST on libcurl. Each request runs on a worker thread; results are handed over, and
// callbacks run, only in Poll(), which the frame loop calls once per frame on the main thread.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpGetOptions& options = {},
                                            Callback onDone = {});
    static std::shared_ptr<HttpRequest> PostForm(const std::string& url, const HttpForm& form,
                                                 const HttpGetOptions& options = {}, Callback onDone = {});
    static void Poll();
    // Requests started and not yet handed over by Poll.
    static std::size_t PendingCount();
    // Blocks until every worker has finished (or the real-time limit passes); tests use it in
    // place of waiting frames. Returns whether all had finished.
    static bool WaitForWorkersForTesting(double maxSeconds);
};

} // namespace Engine
