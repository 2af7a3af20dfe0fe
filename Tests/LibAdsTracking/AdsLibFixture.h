/*
 * Plays both ad networks inside the test process, so that the timing of the ads library can be
 * checked on a virtual clock. SetUp registers factories that hand the library two scripted
 * adapters; these record the library's calls and leave their streams in `created`, where a test
 * finds them and decides whether they can show. A test then steps frames and compares the recorded
 * times, requests and log lines. Much of the library's state is static, so SetUp and TearDown both
 * put it back, and a test has to set up remote values and configuration before the frame that
 * reads them.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Services/AnalyticsService.h"
#include "Engine/Services/ApplicationFocus.h"
#include "Engine/Services/ConsentService.h"
#include "Engine/Services/NetworkReachability.h"
#include "Engine/Services/RemoteConfigService.h"
#include "LibAdsTracking/Scripts/Ads/AdsMgr.h"
#include "LibAdsTracking/Scripts/Ads/AdsMrecView.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "LibAdsTracking/Scripts/Core/AdsLib.h"
#include "LibAdsTracking/Scripts/Core/AdsLibConfig.h"
#include "LibAdsTracking/Scripts/Core/AdsSettings.h"
#include "LibAdsTracking/Scripts/Core/NativeCacheTable.h"
#include "LibAdsTracking/Scripts/Utils/AdsHost.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

// A loader whose network the test plays: `ready` says whether it would show; shows are recorded
// with their requests so that the test can close them or grant the reward.
class ScriptedStream : public LibAds::AdsStream, public LibAds::AdsMrecView {
public:
    using AdsStream::AdsStream;
    // Answers both IsReady and Show. A show does not clear it, so the stream can show again
    // without another load until the test sets it back.
    bool ready = false;
    int loadStarts = 0;
    int hides = 0;
    // Shared ownership keeps each request usable until the test closes it. CloseLast takes the
    // last entry, so at least one show must have been recorded before it is called.
    std::vector<std::shared_ptr<LibAds::AdsShowRequest>> shows;
    std::vector<double> showTimes;  // real time of each show
    std::vector<LibAds::AdViewAlign> positions;

    void StartLoad() override { ++loadStarts; }
    bool IsReady(const LibAds::ConfigAdsDetail*) override { return ready; }
    bool Show(const LibAds::ConfigAdsDetail*, const std::shared_ptr<LibAds::AdsShowRequest>& request) override {
        // A refused show records nothing, which keeps `shows` and `showTimes` the same length:
        // entry i of one belongs to entry i of the other.
        if (!ready) return false;
        shows.push_back(request);
        showTimes.push_back(Engine::Time::realtimeSinceStartup());
        return true;
    }
    void Hide() override { ++hides; }
    void SetPosition(LibAds::AdViewAlign align) override { positions.push_back(align); }
    // Placement by rectangle is accepted but not recorded; `positions` holds alignments only.
    void SetPosition(const Engine::Rect&) override {}
    // The player closes (or dismisses) the last shown ad.
    void CloseLast() { shows.back()->Close(); }
};

// An adapter whose network start the test plays; it refuses the formats in `refused`.
class ScriptedAdapter : public LibAds::BaseAds {
public:
    using BaseAds::BaseAds;
    std::vector<double> initTimes;  // real time of each Init call
    std::set<LibAds::AdsFormat> refused;
    std::vector<std::shared_ptr<ScriptedStream>> created;

    // Init only notes the time. Success is reported when the test calls Ready, so a test that
    // never calls it plays a network that does not answer.
    void Init() override { initTimes.push_back(Engine::Time::realtimeSinceStartup()); }
    void Ready() { OnInited(); }
    std::shared_ptr<LibAds::AdsStream> CreateStream(int index, LibAds::AdsFormat format, std::vector<std::string> ids,
                                                    std::vector<std::shared_ptr<LibAds::ConfigAdsDetail>> usages) override {
        // A refused format leaves no entry in `created`, so indexes there count accepted streams
        // and not CreateStream calls.
        if (refused.count(format)) return nullptr;
        auto s = std::make_shared<ScriptedStream>(index, network, format, std::move(ids), std::move(usages));
        // The adapter's own reference keeps the stream alive, so the raw pointer from Stream()
        // stays valid as long as the adapter does.
        created.push_back(s);
        return s;
    }
};

// A fresh process for the ads library: runtime, services and statics reset, the logger
// captured, the two networks played by scripted adapters, frames stepped on the virtual clock.
class AdsLibFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Get().Reset();
        // Suite and test name form the directory name, so different tests do not share a server or
        // store file. It is emptied first because a run that was cut short may have left a store
        // whose values would leak into this one.
        dir_ = std::filesystem::temp_directory_path() /
               ("h11-adslib-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        remoteSettings_.serverValuesPath = (dir_ / "server.json").string();
        remoteSettings_.storePath = (dir_ / "store.json").string();
        Engine::RemoteConfigService::Instance().ResetForTesting(remoteSettings_);
        Engine::ConsentService::Instance().ResetForTesting();
        Engine::ApplicationFocus::ResetForTesting();
        Engine::NetworkReachability::SetReachable(true);
        Engine::AnalyticsService::UseMemorySinkForTesting(true);
        LibAds::AdsSettings::SetCurrentForTesting(LibAds::AdsSettings{});
        // Answers for the cache table alone. Any other path gives nullopt, so what a test sees
        // does not depend on other text resources.
        LibAds::UltilsFuntion::SetTextLoaderForTesting([](std::string_view path) -> std::optional<std::string> {
            if (path == LibAds::NativeCacheTable::Resource) {
                return std::string("layout,None,ForceShowClose,TwoStep\n"
                                   "FullscreenSingleAds,1,2,0\nFullscreenSplitAds,0,0,2\n"
                                   "Collapsible,1,1,1\nFixedInScreen,1,1,1\n");
            }
            return std::nullopt;
        });
        // Must follow the loader swap, so that the table comes from the text above and not from
        // the previous loader.
        LibAds::NativeCacheTable::Reload();
        // With an old instance still set, the next front object would count as the second one and
        // remove itself.
        LibAds::AdsLib::instance = nullptr;
        LibAds::AdsLib::OnInitedAds.Clear();
        LibAds::AdsLib::OnSplashFinished.Clear();
        LibAds::AdsLib::OnEnterGameAdDone.Clear();
        // Captures the fixture, as do the adapter factories below, so TearDown has to drop them
        // before the fixture is destroyed.
        LibAds::AdsLib::onShowToast = [this](const std::string& m) { toasts.push_back(m); };
        LibAds::AdsMgr::onCollapShown = nullptr;
        LibAds::AdsMgr::onCollapHidden = nullptr;
        LibAds::AdsLibConfig::IsOffAds = false;
        LibAds::AdsLibVariables::causeLeaveGame = LibAds::CauseLeaveGame::None;
        LibAds::NativeBridge::Admob().reset();
        LibAds::NativeBridge::Applovin().reset();
        admob = std::make_shared<ScriptedAdapter>(LibAds::AdsNetwork::Admob);
        applovin = std::make_shared<ScriptedAdapter>(LibAds::AdsNetwork::Applovin);
        LibAds::AdsMgr::SetAdapterFactory(LibAds::AdsNetwork::Admob, [this] { return admob; });
        LibAds::AdsMgr::SetAdapterFactory(LibAds::AdsNetwork::Applovin, [this] { return applovin; });
    }

    void TearDown() override {
        Engine::Runtime::Get().Reset();
        LibAds::AdsLib::instance = nullptr;
        LibAds::AdsHost::SetFrontObject(nullptr);
        LibAds::AdsMgr::ClearAdapterFactories();
        LibAds::AdsLib::OnInitedAds.Clear();
        LibAds::AdsLib::OnSplashFinished.Clear();
        LibAds::AdsLib::OnEnterGameAdDone.Clear();
        LibAds::AdsLib::onShowToast = nullptr;
        LibAds::AdsMgr::onCollapShown = nullptr;
        LibAds::AdsMgr::onCollapHidden = nullptr;
        LibAds::AdsLibConfig::IsOffAds = false;
        LibAds::AdsLibConfig::URL_CHECK_LOCATION.clear();
        LibAds::AdsLibVariables::causeLeaveGame = LibAds::CauseLeaveGame::None;
        LibAds::NativeBridge::Admob().reset();
        LibAds::NativeBridge::Applovin().reset();
        LibAds::UltilsFuntion::SetTextLoaderForTesting(nullptr);
        // Again after the loader change, so that the scripted table does not outlive the test.
        LibAds::NativeCacheTable::Reload();
        LibAds::AdsSettings::ReloadForTesting();
        Engine::ApplicationFocus::ResetForTesting();
        Engine::ConsentService::Instance().ResetForTesting();
        // Takes the service off this test's files before their directory is removed below.
        Engine::RemoteConfigService::Instance().ResetForTesting();
        Engine::NetworkReachability::SetReachable(true);
        Engine::Time::SetTimeScale(1.0);
        Engine::AnalyticsService::UseMemorySinkForTesting(false);
        std::filesystem::remove_all(dir_);
    }

    // The "server" of the remote configuration answers with these values.
    void ServeRemote(const std::string& json) { std::ofstream(dir_ / "server.json") << json; }
    void ScriptRemote(const std::function<void(Engine::RemoteConfigSettings&)>& edit) {
        // Edits the fixture's own copy and passes it on whole, so successive calls add up and the
        // file paths from SetUp are kept.
        edit(remoteSettings_);
        Engine::RemoteConfigService::Instance().SetSettings(remoteSettings_);
    }

    // The front object as the game makes it: inactive object, options, then activation.
    LibAds::AdsLib* CreateLib(const std::function<void(LibAds::AdsLib&)>& options = {}) {
        auto* go = Engine::GameObject::Create("AdsLibrary");
        go->SetActive(false);
        // This local hides the member `lib`, so a test that needs the member has to assign the
        // returned pointer.
        auto* lib = go->AddComponent<LibAds::AdsLib>();
        lib->requestAttOnIOS = false;
        // Runs after the default above, so a test can override it, and before activation, so that
        // start-up already sees the options.
        if (options) options(*lib);
        go->SetActive(true);
        return lib;
    }
    // The placement configuration that the library reads as the default of "ConfigAds".
    static void UseConfig(const std::string& json) {
        // Tests may call this after CreateLib, as long as it is before the frame that initialises
        // the ads.
        Engine::RemoteConfigService::Instance().SetDefaults({{"ConfigAds", json}});
    }
    // A front object that does not start on its own, with the engine initialised on `json`.
    LibAds::AdsMgr& EngineWith(const std::string& json) {
        lib = CreateLib([](LibAds::AdsLib& l) {
            // With automatic start off and both placements cleared, no enter-game or return ad
            // mixes with the shows that the test asks for.
            l.autoInit = false;
            l.enterGamePlacement.clear();
            l.returnGamePlacement.clear();
        });
        UseConfig(json);
        // Called by hand, and only after UseConfig, because the streams are built from the
        // configuration present at this moment.
        lib->adsMgr->InitAds();
        return *lib->adsMgr;
    }

    void Frame(double seconds = 0.5) { Engine::Runtime::Get().Step(seconds); }
    // Frames of `step` seconds until real time reaches `t`.
    void RunUntil(double t, double step = 0.5) {
        while (Engine::Time::realtimeSinceStartup() + 1e-9 < t) Frame(step);
    }
    static double Now() { return Engine::Time::realtimeSinceStartup(); }
    // at() throws when the stream has not been created, so the test fails there instead of reading
    // past the end.
    ScriptedStream* Stream(ScriptedAdapter& a, size_t i) { return a.created.at(i).get(); }

    // As a member it exists before SetUp and until after TearDown, so lines logged during those
    // are captured too.
    Engine::LogCapture log;
    std::vector<std::string> toasts;
    std::shared_ptr<ScriptedAdapter> admob;
    std::shared_ptr<ScriptedAdapter> applovin;
    LibAds::AdsLib* lib = nullptr;
    Engine::RemoteConfigSettings remoteSettings_;
    std::filesystem::path dir_;
};
