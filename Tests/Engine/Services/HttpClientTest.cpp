/*
 * Runs the HTTP client against a server on the loopback interface. Requests are carried out by
 * workers, while results and callbacks are handed over only when the test calls Poll. Tests
 * therefore start requests, wait for the workers, poll once and then look at the responses.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <string>

#include "Engine/Services/HttpClient.h"
#include "Tests/Common/LoopbackServer.h"

using Engine::HttpClient;
using Engine::HttpGetOptions;

namespace {

// The client's answers: a body, a status error, a large body and one held past the time-out.
class ClientServer : public LoopbackServer {
public:
    ClientServer() {
        Routes().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"country":"VN"})", "application/json");
        });
        Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        Routes().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(10000, 'x'), "text/plain");
        });
        // The handler waits for the server to stop, so it is the client's own time-out that has to
        // end this request.
        Routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            HoldUntilStopped();
            res.set_content("late", "text/plain");
        });
        Start();
    }
};

// The wait comes first because one Poll hands over only what the workers have finished.
// ASSERT_TRUE needs a function that returns void.
void Finish() {
    ASSERT_TRUE(HttpClient::WaitForWorkersForTesting(10.0));
    HttpClient::Poll();
}

} // namespace

TEST(HttpClientTest, ResultsArriveOnlyThroughPoll) {
    ClientServer server;
    int calls = 0;
    long seenStatus = 0;
    auto req = HttpClient::Get(server.Url("/ok"), {}, [&](const Engine::HttpResponse& r) {
        ++calls;
        seenStatus = r.status;
    });
    ASSERT_TRUE(HttpClient::WaitForWorkersForTesting(10.0));
    // The worker has finished, yet the request is neither done nor off the pending count until
    // Poll delivers it.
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
    // A second Poll must not deliver the same result again.
    HttpClient::Poll();
    EXPECT_EQ(calls, 1);
}

TEST(HttpClientTest, StatusErrorsCapsAndTimeOuts) {
    ClientServer server;
    auto missing = HttpClient::Get(server.Url("/missing"));
    HttpGetOptions small;
    small.maxBodyBytes = 1000;
    auto big = HttpClient::Get(server.Url("/big"), small);
    HttpGetOptions quick;
    quick.timeoutSeconds = 0.2;
    auto slow = HttpClient::Get(server.Url("/slow"), quick);
    // A refused scheme does not throw; it comes back as a failed response, like the other errors.
    auto refused = HttpClient::Get("ftp://127.0.0.1/x");
    Finish();

    // Success means that an HTTP answer arrived in full, whatever its status, so callers must
    // check status as well.
    EXPECT_TRUE(missing->Response().succeeded);
    EXPECT_EQ(missing->Response().status, 404);
    EXPECT_EQ(missing->Response().body, "nope");

    EXPECT_FALSE(big->Response().succeeded);
    EXPECT_EQ(big->Response().error, "body larger than 1000 bytes");
    // The 10000-byte body passes the cap of 1000, and the part already read is not handed out.
    EXPECT_TRUE(big->Response().body.empty());

    EXPECT_FALSE(slow->Response().succeeded);
    EXPECT_TRUE(slow->Response().timedOut);

    EXPECT_FALSE(refused->Response().succeeded);
    EXPECT_FALSE(refused->Response().error.empty());
}

TEST(HttpClientTest, ThrowingCallbackIsContained) {
    ClientServer server;
    HttpClient::Get(server.Url("/ok"), {}, [](const Engine::HttpResponse&) { throw std::runtime_error("boom"); });
    int after = 0;
    // Both results are delivered by the single Poll in Finish, so an exception that escaped the
    // first callback could keep this one from running.
    HttpClient::Get(server.Url("/ok"), {}, [&](const Engine::HttpResponse&) { ++after; });
    Finish();
    EXPECT_EQ(after, 1);
}
