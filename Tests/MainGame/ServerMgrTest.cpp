/*
 * Runs the static coroutines of ServerMgr against an HTTP server on the loopback interface and
 * checks the outcome and data each callback receives. A test starts a coroutine on a host
 * behaviour, steps the runtime through RunUntil until the coroutine ends, and only then reads the
 * locals that its callback lambdas filled by reference.
 */
#include <httplib.h>

#include <string>
#include <vector>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Services/HttpClient.h"
#include "MainGame/Scripts/Manager/ServerMgr.h"
#include "Tests/Common/LoopbackServer.h"
#include "Tests/MainGame/WorldFixture.h"

namespace {

class Host : public Engine::Behaviour {};

class UploadServer : public LoopbackServer {
public:
    UploadServer() {
        Routes().Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
            received_ = req.get_param_value("name") + "|" + req.get_param_value("note");
            res.set_content("ok", "text/plain");
        });
        Routes().Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        Routes().Get("/bundle", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(200000, 'b'), "application/octet-stream");
        });
        // Started only once the routes are in place, so that no request can arrive before its
        // handler exists.
        Start();
    }
    // Stops here, in the derived destructor, because the /upload handler writes received_ through
    // the captured this, and members are destroyed right after this body.
    ~UploadServer() { Stop(); }
    std::string received_;
};

class ServerMgrTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        host = Engine::GameObject::Create("host")->AddComponent<Host>();
    }
    // Frames until the routine ends, letting the workers finish between them.
    void RunUntil(const Engine::Coroutine& c) {
        // The bound turns a routine that hangs into a failure: at most 200 steps of 0.02, which is
        // 4 seconds of game time.
        for (int i = 0; i < 200 && c.IsRunning(); ++i) {
            Engine::HttpClient::WaitForWorkersForTesting(5);
            Engine::Runtime::Get().Step(0.02);
        }
        // A fatal assertion leaves only this helper, so the calling test goes on to its own checks
        // even after a timeout.
        ASSERT_FALSE(c.IsRunning());
    }
    Host* host = nullptr;
    UploadServer server;
    ServerMgr mgr{nullptr};
};

TEST_F(ServerMgrTest, UploadPostsTheFormAndReportsTheOutcome) {
    std::vector<HttpRequestCallback> results;
    RunUntil(host->StartCoroutine(ServerMgr::IeUpload(server.Url("/upload"), {{"name", "slot 1"}, {"note", "a&b=c"}},
                                                      [&](HttpRequestCallback r) { results.push_back(r); })));
    // The note holds the form separators & and =. Sent unescaped, it would be split into note=a
    // and b=c, and the server would record "slot 1|a".
    EXPECT_EQ(server.received_, "slot 1|a&b=c");
    // /missing is registered for GET only, so this POST matches no route and the server library
    // answers 404 by itself.
    RunUntil(host->StartCoroutine(ServerMgr::IeUpload(server.Url("/missing"), {}, [&](HttpRequestCallback r) {
        results.push_back(r);
    })));
    EXPECT_EQ(results, (std::vector{HttpRequestCallback::Success, HttpRequestCallback::Error}));
}

TEST_F(ServerMgrTest, DownloadGivesTheBodyOrAnErrorWithEmptyText) {
    struct Case {
        std::string url;
        HttpRequestCallback result;
        std::string body;
    };
    const Case cases[] = {
        {server.Url("/text"), HttpRequestCallback::Success, "hello"},
        {server.Url("/missing"), HttpRequestCallback::Error, ""},  // protocol error
        {"http://127.0.0.1:1/none", HttpRequestCallback::Error, ""},  // connection error
    };
    for (const Case& c : cases) {
        HttpRequestCallback result{};
        // The marker proves that the callback ran: in the error cases an empty body can only come
        // from an assignment.
        std::string body = "unset";
        RunUntil(host->StartCoroutine(ServerMgr::IeDownload(c.url, [&](HttpRequestCallback r, const std::string& b) {
            result = r;
            body = b;
        })));
        EXPECT_EQ(result, c.result) << c.url;
        EXPECT_EQ(body, c.body) << c.url;
    }
    // Unset callbacks are skipped.
    RunUntil(host->StartCoroutine(ServerMgr::IeDownload(server.Url("/text"), {})));
}

TEST_F(ServerMgrTest, BundleDownloadReportsProgressThenTheFinishedRequest) {
    std::vector<float> progress;
    std::string body;
    RunUntil(host->StartCoroutine(ServerMgr::ieDownLoadAssetbunble(
        server.Url("/bundle"), [&](const Engine::HttpRequest& r) { body = r.Response().body; },
        [&](float p) { progress.push_back(p); })));
    EXPECT_EQ(body.size(), 200000u) << "larger than a plain request may hold";
    // Without this, the range check below would pass on an empty list.
    ASSERT_FALSE(progress.empty());
    for (float p : progress) EXPECT_TRUE(p >= 0.0f && p <= 1.0f);

    HttpRequestCallback image{};
    // The image download hands over the request together with a result, and the 404 must arrive as
    // Error.
    RunUntil(host->StartCoroutine(ServerMgr::ieDownloadImage(
        server.Url("/missing"), [&](const Engine::HttpRequest&, HttpRequestCallback r) { image = r; })));
    EXPECT_EQ(image, HttpRequestCallback::Error);
}

} // namespace
