/*
 * Runs the country check against a real HTTP server on the loopback interface and checks what it
 * stores, logs and retries. CountryServer gives each path a fixed answer and a hit counter, while
 * the fixture turns frames by hand and waits for the HTTP workers before each one, so results do
 * not hang on thread timing. A test sets URL_CHECK_LOCATION before it calls Start, because the
 * check begins when the component is activated. Address, preferences, reachability and settings
 * are shared by the whole process, so TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>

#include "Engine/Core/Debug.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Prefs/PlayerPrefs.h"
#include "Engine/Services/HttpClient.h"
#include "Engine/Services/NetworkReachability.h"
#include "LibAdsTracking/Scripts/Core/AdsLibConfig.h"
#include "LibAdsTracking/Scripts/Core/AdsSettings.h"
#include "LibAdsTracking/Scripts/Tracking/CheckIpLocation.h"
#include "Tests/Common/LoopbackServer.h"

using namespace LibAds;

namespace {

// A loopback country endpoint: each path answers one way and counts its hits.
class CountryServer : public LoopbackServer {
public:
    CountryServer() {
        // This route is registered without Answer, so its counter is created here; the handler's
        // at() would throw without it.
        hits_["/slow"] = 0;
        Answer("/cn", 200, R"({"country":"CN","ip":"1.2.3.4"})");
        Answer("/lower", 200, R"({"country":"cn"})");
        Answer("/vn", 200, R"({"country":"VN"})");
        Answer("/nofield", 200, R"({"ip":"1.2.3.4"})");
        // The body alone would be a valid CN answer, so only the status can make the check refuse
        // it.
        Answer("/missing", 404, R"({"country":"CN"})");
        Answer("/html", 200, "<html>CN</html>");
        Answer("/long", 200, R"({"country":"CHINA"})");
        // About 100,000 bytes, far above the limit of 4096 that SetUp sets, around an otherwise
        // valid CN answer.
        Answer("/huge", 200, R"({"country":"CN","pad":")" + std::string(100000, 'x') + "\"}");
        // Holds the request until the server stops, so the client's timeout of 0.3 s has to end
        // it.
        Routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_.at("/slow");
            HoldUntilStopped();
            res.set_content(R"({"country":"CN"})", "application/json");
        });
        Start();
    }
    // Stopping here, not in the base destructor, matters: the handlers use hits_, which is
    // destroyed before the base part.
    ~CountryServer() { Stop(); }
    // at() throws for a path that was never registered, so a mistyped path cannot pass as zero
    // hits.
    int Hits(const std::string& path) { return hits_.at(path).load(); }

private:
    void Answer(const std::string& path, int status, std::string body) {
        hits_[path] = 0;
        // Path, status and body are captured by value because the handler outlives this call.
        Routes().Get(path, [this, path, status, body](const httplib::Request&, httplib::Response& res) {
            ++hits_.at(path);
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    // Filled before the server starts; afterwards only the counters change.
    std::map<std::string, std::atomic<int>> hits_;
};

class CheckIpLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Get().Reset();
        // Finished requests are handed over only when polled. The key is kept so that TearDown can
        // remove the hook.
        poll_ = Engine::Runtime::Get().onServicePoll.Add([] { Engine::HttpClient::Poll(); });
        // The test's name is part of the file name, so tests do not share preferences. A file left
        // by an earlier run is removed before use.
        prefsFile_ = std::filesystem::temp_directory_path() /
                     ("h5-ipcheck-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                      ".json");
        std::filesystem::remove(prefsFile_);
        Engine::PlayerPrefs::SetFilePathForTesting(prefsFile_.string());
        AdsSettings s;
        // The test server speaks plain http, which the check refuses without this permission. The
        // short timeout and small body limit bring /slow and /huge to their failures quickly.
        s.allowLoopbackHttp = true;
        s.countryCheckTimeoutSeconds = 0.3;
        s.countryCheckMaxBodyBytes = 4096;
        AdsSettings::SetCurrentForTesting(s);
    }
    // Undoes the shared state even when a test ended before doing so itself.
    void TearDown() override {
        AdsLibConfig::URL_CHECK_LOCATION.clear();
        Engine::NetworkReachability::SetReachable(true);
        AdsSettings::ReloadForTesting();
        Engine::PlayerPrefs::SetFilePathForTesting("");
        std::filesystem::remove(prefsFile_);
        Engine::Runtime::Get().onServicePoll.Remove(poll_);
        Engine::Runtime::Get().Reset();
    }
    // The component on its own object, activated so that its creation step starts the check.
    CheckIpLocation* Start(const char* name = "AdsLibrary") {
        auto* go = Engine::GameObject::Create(name);
        go->SetActive(false);
        auto* c = go->AddComponent<CheckIpLocation>();
        go->SetActive(true);
        // If another instance is alive, the new component destroys itself on activation, and this
        // pointer must then not be used.
        return c;
    }
    // One frame, once the requests in flight have ended (the runtime's service hook polls them).
    void Frame(double seconds = 1.0 / 60.0) {
        // If the workers do not finish within 10 s the assertion leaves this helper without
        // stepping; the calling test carries on, marked as failed.
        ASSERT_TRUE(Engine::HttpClient::WaitForWorkersForTesting(10.0));
        Engine::Runtime::Get().Step(seconds);
    }
    // Turns at most five short frames, about 0.08 s in all, so waiting for an answer uses up
    // almost none of the retry delay.
    void Settle(CheckIpLocation* c) {
        for (int i = 0; i < 5 && c->isChecking(); ++i) Frame();
        ASSERT_FALSE(c->isChecking());
    }
    std::filesystem::path prefsFile_;
    Engine::HandlerKey poll_;
    // Each test gets a new fixture and so a new server with its counters at zero. It is destroyed
    // after TearDown, which also releases requests still held by /slow.
    CountryServer server;
};

} // namespace

TEST_F(CheckIpLocationTest, AnswersStoreWhetherTheCountryIsExactlyCN) {
    struct Case {
        const char* path;
        int stored;
        const char* logged;
    };
    // All four count as answers, even the one without a country field, which stores 0. The
    // comparison with CN respects case, so "cn" stores 0 too.
    const Case cases[] = {
        {"/cn", 1, "[CheckIpLocation] country = CN"},
        {"/lower", 0, "[CheckIpLocation] country = cn"},
        {"/vn", 0, "[CheckIpLocation] country = VN"},
        {"/nofield", 0, "[CheckIpLocation] country = "},
    };
    for (const auto& c : cases) {
        // Starts without a stored value, so the default of -1 below would reveal that nothing was
        // written.
        Engine::PlayerPrefs::DeleteAll();
        Engine::LogCapture log;
        AdsLibConfig::URL_CHECK_LOCATION = server.Url(c.path);
        CheckIpLocation* check = Start();
        Settle(check);
        EXPECT_TRUE(check->hasAnswer()) << c.path;
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("ipcountrycn", -1), c.stored) << c.path;
        EXPECT_EQ(CheckIpLocation::IsChinaCountry(), c.stored == 1);
        EXPECT_TRUE(log.Contains(c.logged)) << c.path;
        // Ended: no retry later.
        Frame(CheckIpLocation::RETRY_DELAY + 1);
        // Had the long frame above started a retry, this one would wait for its worker, so the hit
        // would show in the count.
        Frame();
        EXPECT_EQ(server.Hits(c.path), 1) << c.path;
        // Frees the single instance; otherwise the next row's component would remove itself.
        Engine::Object::DestroyImmediate(check->gameObject());
    }
}

TEST_F(CheckIpLocationTest, NoAnswerLeavesThePreferenceAndRetriesAfter120Seconds) {
    struct Case {
        const char* path;
        const char* warning;  // logged once per attempt, or nothing
    };
    // Each row fails for its own reason: status, timeout, text that is not JSON, a country of five
    // letters, and a body over the limit.
    const Case cases[] = {
        {"/missing", nullptr},
        {"/slow", nullptr},
        {"/html", "[CheckIpLocation] parse loi: "},
        {"/long", "[CheckIpLocation] country khong phai ma 2 chu cai -> bo qua"},
        {"/huge", nullptr},
    };
    for (const auto& c : cases) {
        // With 1 stored beforehand, a wrongly written 0 or a deleted key would both show.
        Engine::PlayerPrefs::SetInt("ipcountrycn", 1);
        Engine::LogCapture log;
        AdsLibConfig::URL_CHECK_LOCATION = server.Url(c.path);
        CheckIpLocation* check = Start();
        Settle(check);
        EXPECT_FALSE(check->hasAnswer()) << c.path;
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("ipcountrycn", -1), 1) << c.path;
        EXPECT_EQ(server.Hits(c.path), 1) << c.path;
        if (c.warning) {
            EXPECT_EQ(log.Count(c.warning), 1) << c.path;
        }
        // What the server sent must not be copied into the log.
        EXPECT_FALSE(log.Contains("<html>"));
        EXPECT_FALSE(log.Contains("CHINA"));

        // Just over 119 s have passed after this frame, and about 120.5 s after the 1.5 s frame
        // below, so the two counts enclose the 120 s delay.
        Frame(CheckIpLocation::RETRY_DELAY - 1);
        EXPECT_EQ(server.Hits(c.path), 1) << c.path << ": retried too early";
        Frame(1.5);
        Settle(check);
        EXPECT_EQ(server.Hits(c.path), 2) << c.path << ": no retry after 120 s";
        EXPECT_EQ(Engine::PlayerPrefs::GetInt("ipcountrycn", -1), 1) << c.path;
        Engine::Object::DestroyImmediate(check->gameObject());
    }
}

TEST_F(CheckIpLocationTest, WaitsForTheNetwork) {
    Engine::NetworkReachability::SetReachable(false);
    AdsLibConfig::URL_CHECK_LOCATION = server.Url("/cn");
    CheckIpLocation* check = Start();
    // Without a network the check stays open and sends nothing, however many frames pass.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(check->isChecking());
    EXPECT_EQ(server.Hits("/cn"), 0);
    Engine::NetworkReachability::SetReachable(true);
    Frame();
    Settle(check);
    EXPECT_EQ(server.Hits("/cn"), 1);
    EXPECT_TRUE(CheckIpLocation::IsChinaCountry());
}

TEST_F(CheckIpLocationTest, OnlyOneInstanceAndOnlySafeAddresses) {
    AdsLibConfig::URL_CHECK_LOCATION = server.Url("/vn");
    CheckIpLocation* first = Start("First");
    CheckIpLocation* second = Start("Second");
    EXPECT_EQ(CheckIpLocation::instance, first);
    Settle(first);
    // One hit for two components: the second sent no request of its own.
    EXPECT_EQ(server.Hits("/vn"), 1);
    // The second destroyed itself, not its object.
    auto* secondObject = Engine::GameObject::Find("Second");
    ASSERT_NE(secondObject, nullptr);
    EXPECT_EQ(secondObject->GetComponent<CheckIpLocation>(), nullptr);
    (void)second;
    // Destroying the holder clears the static pointer, so the component started below is not
    // dropped as a duplicate.
    Engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(CheckIpLocation::instance, nullptr);

    // Plain http is refused unless the settings allow it for loopback.
    AdsSettings strict;
    // Replaces the settings from SetUp with the defaults, which takes away the permission for
    // loopback http.
    AdsSettings::SetCurrentForTesting(strict);
    Engine::LogCapture log;
    CheckIpLocation* refused = Start("Refused");
    EXPECT_FALSE(refused->isChecking());
    EXPECT_EQ(log.Count("[CheckIpLocation] URL kiem tra quoc gia phai la https -> bo qua"), 1);
    // Still the one hit from the first component, so the refused address was never requested.
    EXPECT_EQ(server.Hits("/vn"), 1);

    struct Case {
        const char* url;
        bool allowLoopback;
        bool accepted;
    };
    // The scheme is compared without case. Plain http passes only for a loopback host with the
    // flag set, and a host name that merely begins like the loopback address does not count. An
    // https address without a host is refused.
    const Case cases[] = {
        {"https://geo.example.com/api/client/info", false, true},
        {"HTTPS://geo.example.com/api/client/info", false, true},
        {"http://geo.example.com/api/client/info", true, false},
        {"http://127.0.0.1:8080/api/client/info", false, false},
        {"http://127.0.0.1:8080/api/client/info", true, true},
        {"http://127.0.0.1.evil.com/api/client/info", true, false},
        {"ftp://geo.example.com/x", true, false},
        {"https://", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckIpLocation::IsAcceptedUrl(c.url, c.allowLoopback), c.accepted) << c.url;
    }
}

TEST_F(CheckIpLocationTest, EmptyAddressStartsNothing) {
    // No address is set in this test, and TearDown clears the one an earlier test used.
    CheckIpLocation* check = Start();
    EXPECT_FALSE(check->isChecking());
    EXPECT_EQ(Engine::HttpClient::PendingCount(), 0u);
}
