#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Engine/Services/HttpClient.h"

using Engine::HttpClient;
using Engine::HttpGetOptions;

namespace {

// A loopback server on a free port, run on its own thread for the test's lifetime.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"country":"VN"})", "application/json");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(10000, 'x'), "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Held until the test releases it, so the client's time-out is what ends the wait.
            std::unique_lock lock(mutex_);
            cv_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only reaches a loop that runs: wait for it, or a quick test could hang in join.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
};

void Finish() {
    ASSERT_TRUE(HttpClient::WaitForWorkersForTesting(10.0));
    HttpClient::Poll();
}

} // namespace

TEST(HttpClientTest, ResultsArriveOnlyThroughPoll) {
    LoopbackServer server;
    int calls = 0;
    long seenStatus = 0;
    auto req = HttpClient::Get(server.Url("/ok"), {}, [&](const Engine::HttpResponse& r) {
        ++calls;
        seenStatus = r.status;
    });
    ASSERT_TRUE(HttpClient::WaitForWorkersForTesting(10.0));
    EXPECT_FALSE(req->IsDone());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(HttpClient::PendingCount(), 1u);
    HttpClient::Poll();
    ASSERT_TRUE(req->IsDone());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenStatus, 200);
    EXPECT_TRUE(req->Response().succeeded);
    EXPECT_EQ(req->Response().body, R"({"country":"VN"})");
    EXPECT_EQ(HttpClient::PendingCount(), 0u);
    HttpClient::Poll();
    EXPECT_EQ(calls, 1);
}

TEST(HttpClientTest, StatusErrorsCapsAndTimeOuts) {
    LoopbackServer server;
    auto missing = HttpClient::Get(server.Url("/missing"));
    HttpGetOptions small;
    small.maxBodyBytes = 1000;
    auto big = HttpClient::Get(server.Url("/big"), small);
    HttpGetOptions quick;
    quick.timeoutSeconds = 0.2;
    auto slow = HttpClient::Get(server.Url("/slow"), quick);
    auto refused = HttpClient::Get("ftp://127.0.0.1/x");
    Finish();

    EXPECT_TRUE(missing->Response().succeeded);
    EXPECT_EQ(missing->Response().status, 404);
    EXPECT_EQ(missing->Response().body, "nope");

    EXPECT_FALSE(big->Response().succeeded);
    EXPECT_EQ(big->Response().error, "body larger than 1000 bytes");
    EXPECT_TRUE(big->Response().body.empty());

    EXPECT_FALSE(slow->Response().succeeded);
    EXPECT_TRUE(slow->Response().timedOut);

    EXPECT_FALSE(refused->Response().succeeded);
    EXPECT_FALSE(refused->Response().error.empty());
}

TEST(HttpClientTest, ThrowingCallbackIsContained) {
    LoopbackServer server;
    HttpClient::Get(server.Url("/ok"), {}, [](const Engine::HttpResponse&) { throw std::runtime_error("boom"); });
    int after = 0;
    HttpClient::Get(server.Url("/ok"), {}, [&](const Engine::HttpResponse&) { ++after; });
    Finish();
    EXPECT_EQ(after, 1);
}
