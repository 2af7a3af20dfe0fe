/*
 * Checks the consent flow and the remote config fetch against scripted engine services, so that
 * every delay, error and answer is chosen by the test. Each test installs its script first, then
 * creates the library and advances simulated time, because the library may begin its requests as
 * soon as it starts. Results are read from the captured log, the cached form, the number of forms
 * shown and the config values. The remote config tests share a helper that measures when the fetch
 * routine ends.
 */
#include "Tests/LibAdsTracking/AdsLibFixture.h"

#include "LibAdsTracking/Scripts/Core/GDPRMgr.h"
#include "LibAdsTracking/Scripts/Core/RemoteConfigMgr.h"

using namespace LibAds;

namespace {

class ConsentTest : public AdsLibFixture {};

TEST_F(ConsentTest, DebugGeographyAndTestDeviceApplyOnlyWhenTheDebugSettingIsOn) {
    AdsSettings s;
    s.consentTestDeviceId = "0123456789ABCDEF0123456789ABCDEF";
    // The settings in force are a separate copy from the local `s`: each change below is handed
    // over again before the request parameters are rebuilt.
    AdsSettings::SetCurrentForTesting(s);
    auto off = GDPRMgr::BuildRequestParameters();
    EXPECT_FALSE(off.tagForUnderAgeOfConsent);
    EXPECT_FALSE(off.debugSettings);

    s.consentDebug = true;
    AdsSettings::SetCurrentForTesting(s);
    auto on = GDPRMgr::BuildRequestParameters();
    // The optional debug block is dereferenced on the next lines, so this check has to stop the
    // test when the block is absent.
    ASSERT_TRUE(on.debugSettings);
    EXPECT_EQ(on.debugSettings->geography, Engine::DebugGeography::EEA);
    EXPECT_EQ(on.debugSettings->testDeviceHashedIds, std::vector<std::string>{s.consentTestDeviceId});

    s.consentDebugGeography = "NotEEA";
    AdsSettings::SetCurrentForTesting(s);
    EXPECT_EQ(GDPRMgr::BuildRequestParameters().debugSettings->geography, Engine::DebugGeography::NotEEA);
    // Naming a test device alone does not switch debugging on; the flag has to be given in the
    // JSON.
    EXPECT_FALSE(AdsSettings::FromJson(R"({"consentTestDeviceId": "AB"})").consentDebug);
    EXPECT_TRUE(AdsSettings::FromJson(R"({"consentDebug": true})").consentDebug);
}

TEST_F(ConsentTest, ARequiredFormShowsAfterTheUpdateAndAgainOnRequest) {
    Engine::ConsentScript script;
    script.updateDelaySeconds = 1.0;
    script.statusAfterUpdate = Engine::ConsentStatus::Required;
    script.statusAfterForm = Engine::ConsentStatus::Required;  // the player leaves it undecided
    Engine::ConsentService::Instance().SetScript(script);
    std::vector<std::string> shown;
    // The presenter stands in for the form's window: it counts the showing and answers at once
    // through `done`. Answering Required keeps consent undecided, which lets the same form be
    // asked for again.
    Engine::ConsentService::Instance().SetFormPresenter([&](std::function<void(Engine::ConsentStatus)> done) {
        shown.push_back("form");
        done(Engine::ConsentStatus::Required);
    });
    lib = CreateLib([](AdsLib& l) { l.enterGamePlacement.clear(); });
    lib->gdprMgr->ShowConsendForm();  // nothing loaded yet
    EXPECT_TRUE(shown.empty());
    // The start does not wait for consent.
    Frame();
    EXPECT_TRUE(lib->IsInited());
    EXPECT_TRUE(shown.empty());
    // The consent update answers after 1.0 s, so 1.5 s leaves room for the form to load and
    // appear.
    RunUntil(1.5);
    EXPECT_EQ(shown.size(), 1u);
    // The first form was answered with Required, so a form is cached for the next request.
    ASSERT_TRUE(lib->gdprMgr->consentFormCache);
    lib->gdprMgr->ShowConsendForm();
    EXPECT_EQ(shown.size(), 2u);

    Engine::ConsentService::Instance().SetFormPresenter([&](std::function<void(Engine::ConsentStatus)> done) {
        done(Engine::ConsentStatus::Obtained);
    });
    lib->gdprMgr->ShowConsendForm();
    lib->gdprMgr->ShowConsendForm();  // consent obtained: no form
    // Three showings: one by itself after the update, one on request, and one answered with
    // Obtained. The fourth request finds consent obtained and adds nothing. `shown` stays at 2
    // because the second presenter does not record.
    EXPECT_EQ(Engine::ConsentService::Instance().formShowCount(), 3);
}

TEST_F(ConsentTest, UpdateErrorsAreLoggedAndLoadErrorsIgnored) {
    Engine::ConsentScript script;
    script.updateError = Engine::ConsentError{3, "no network"};
    Engine::ConsentService::Instance().SetScript(script);
    lib = CreateLib([](AdsLib& l) { l.enterGamePlacement.clear(); });
    Frame();
    EXPECT_TRUE(log.Contains("ConsentError(3): no network"));
    EXPECT_FALSE(lib->gdprMgr->consentFormCache);

    script = {};
    script.statusAfterUpdate = Engine::ConsentStatus::Required;
    script.loadError = Engine::ConsentError{5, "form unavailable"};
    Engine::ConsentService::Instance().SetScript(script);
    log.Clear();
    // The same library asks again under the new script. This time the update succeeds with
    // Required and loading the form fails, which leaves no cached form and no log line.
    lib->gdprMgr->RequestConsendForm();
    Frame();
    Frame();
    EXPECT_FALSE(lib->gdprMgr->consentFormCache);
    EXPECT_FALSE(log.Contains("form unavailable"));
    EXPECT_EQ(Engine::ConsentService::Instance().formShowCount(), 0);
}

class LibRemoteConfigTest : public AdsLibFixture {
protected:
    // Runs the fetch routine on its own host and reports the real time at which it ended.
    double RunFetch(double until = 10.0) {
        // Automatic start is off so that the library's own start does not run the fetch as well
        // and blur the measured time.
        lib = CreateLib([](AdsLib& l) {
            l.autoInit = false;
            l.enterGamePlacement.clear();
        });
        // Stays -1 if the routine has not ended by `until`, a value no expected end time can
        // equal.
        double endedAt = -1;
        // The host and the result pointer are parameters, not captures: a coroutine copies its
        // parameters into its frame, while captures live in the lambda object, which may be gone
        // when the routine resumes.
        auto routine = [](AdsLib* host, double* ended) -> Engine::Routine {
            co_await host->remoteConfigMgr->ieFetchAndActivateRemoteConfig();
            *ended = Engine::Time::realtimeSinceStartup();
        };
        lib->StartCoroutine(routine(lib, &endedAt));
        RunUntil(until);
        return endedAt;
    }
};

TEST_F(LibRemoteConfigTest, ActivationIsReportedOnlyWhenItFinished) {
    ServeRemote(R"({"TimeWaitShowSplash": 3})");
    ScriptRemote([](auto& s) {
        s.fetchDelaySeconds = 1.0;
        s.activateDelaySeconds = 1.0;
    });
    // 1.0 s of fetching plus 1.0 s of activation.
    EXPECT_EQ(RunFetch(), 2.0);  // requests complete in the service poll before routines resume
    EXPECT_TRUE(log.Contains("[RemoteConfigMgr] remote config da activate"));
    EXPECT_EQ(RemoteConfigMgr::GetValueRemoteConfig<float>(FirebaseRemoteKey::TimeWaitShowSplash), 3.0f);
}

TEST_F(LibRemoteConfigTest, ADeadlineThatCutsTheActivationShortSaysSo) {
    ServeRemote(R"({"TimeWaitShowSplash": 3})");
    ScriptRemote([](auto& s) {
        s.fetchDelaySeconds = 2.0;
        s.activateOutcome = Engine::RemoteConfigOutcome::NeverComplete;
    });
    // The fetch uses 2 s of the 5 s, leaving 3 s for an activation that does not complete. A fresh
    // deadline for each step would end at 7 s instead.
    EXPECT_EQ(RunFetch(), 5.0);  // one deadline for both steps
    EXPECT_FALSE(log.Contains("remote config da activate"));
    EXPECT_TRUE(log.Contains("[RemoteConfigMgr] activate remote config qua 5s"));
    // The served value 3 was fetched but not activated, so the default 8 is still what callers
    // read.
    EXPECT_EQ(RemoteConfigMgr::GetValueRemoteConfig<float>(FirebaseRemoteKey::TimeWaitShowSplash), 8.0f);
}

TEST_F(LibRemoteConfigTest, AFailedFetchKeepsTheDefaults) {
    ScriptRemote([](auto& s) { s.fetchOutcome = Engine::RemoteConfigOutcome::Fail; });
    // The routine ends at the failure, well before the 5 s deadline, though the log message is
    // worded for both cases.
    EXPECT_EQ(RunFetch(), 0.5);
    EXPECT_TRUE(log.Contains("[RemoteConfigMgr] fetch remote config that bai/qua 5s -> phien nay dung gia tri cu"));
    EXPECT_EQ(lib->GetRemote<int>(FirebaseRemoteKey::TimeWaitShowSplash), 8);
    EXPECT_EQ(RemoteConfigMgr::GetDefaultValue<float>(FirebaseRemoteKey::TimeWaitShowSplash), 8.0f);
    EXPECT_EQ(RemoteConfigMgr::GetDefaultValue<std::string>(FirebaseRemoteKey::TimeWaitShowSplash), "");
}

} // namespace
