/*
 * Tests the native-ad bridge against a scripted Java side, so both directions can be checked as
 * plain text. RecordingJava defines the module's classes in JavaBridge and writes down each call;
 * Take waits for the UI thread and returns the calls made since the last Take. Answers travel the
 * other way as JSON events sent to the bridge's game object and handled by the next clock frame.
 * Most tests call Start first, then Load to get an ad in place, and then show it and send the
 * event that ends the show. The bridge keeps its state in statics, so SetUp and TearDown reset it
 * around each test.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "AdsTestClock.h"
#include "Engine/Core/Debug.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Services/ApplicationFocus.h"
#include "Engine/Services/AttributionService.h"
#include "Engine/Services/JavaBridge.h"
#include "Engine/Services/SceneMessages.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "LibAdsTracking/Scripts/Core/AdsLibConfig.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"
#include "LibAdsTracking/Scripts/Utils/UltilsFuntion.h"

using namespace LibAds;
using Engine::JavaArgs;
using Engine::JavaObject;
using Engine::JavaValue;

namespace {

// Turns a Java value into the text used in the call log, with one overload for each type the
// variant can hold. An object is shown by its class name, and an empty value or a null object as
// "null".
std::string Show(const JavaValue& v) {
    struct V {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            // std::to_string writes six decimals, so trailing zeros are cut and then a bare point:
            // 2.75 goes from "2.750000" to "2.75", and 10 from "10.000000" to "10." to "10". The
            // loop stops at the point, so the zeros of a whole number are kept.
            std::string s = std::to_string(f);
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
            return s;
        }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const std::shared_ptr<JavaObject>& o) const { return o ? o->className() : "null"; }
    };
    return std::visit(V{}, v);
}

// The Java side as a recorder: every call is logged as "Class.method(a,b)" (layout texts as
// "<json>"); answers are scripted.
struct RecordingJava {
    // Guards calls, which can be written from the bridge's UI thread while the test thread takes
    // them.
    std::mutex mutex;
    std::vector<std::string> calls;
    // Scripted answers to hasAd by ad key; a key that is not listed answers false, as operator[]
    // adds it with that value.
    std::map<std::string, bool> hasAd;
    // Scripted answer to size(); the split-screen test sets it to 0 and -1 to see how the bridge
    // reacts.
    int32_t poolSize = 0;
    std::string contentKey;
    // While true, "show" and the methods starting with "showNativeAd" throw, as Java would without
    // a window to draw in.
    bool throwOnShow = false;

    // Keeps the part after the last dot. A name without a dot comes back whole, because npos + 1
    // wraps to 0.
    static std::string Short(const std::string& cls) { return cls.substr(cls.rfind('.') + 1); }

    void Record(const std::string& cls, const std::string& method, const JavaArgs& args) {
        std::string line = Short(cls) + "." + method + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            std::string a = Show(args[i]);
            // Long JSON layouts are shortened so that the expected lines stay readable and do not
            // depend on the layout's content. The length is tested first, so front() is never
            // called on an empty string.
            if (a.size() > 40 && a.front() == '{') a = "<json>";
            line += (i ? "," : "") + a;
        }
        // The lock is taken only for the push; the line is built from this call's own arguments.
        std::lock_guard lock(mutex);
        calls.push_back(line + ")");
    }
    // Makes a class whose listed methods record themselves and then give the scripted answer. Each
    // function copies the class and method name, since the loop variable is gone by the time it is
    // called, but it holds a plain pointer to this recorder, which must outlive the class.
    std::shared_ptr<JavaObject> Class(const std::string& name, std::vector<std::string> methods) {
        auto cls = std::make_shared<JavaObject>(name);
        for (const std::string& m : methods) {
            cls->Define(m, [this, name, m](const JavaArgs& a) -> JavaValue {
                // Recorded before the possible throw, so a failing call still appears in the log.
                Record(name, m, a);
                // The rfind with position 0 is a prefix test, so it matches both
                // showNativeAdFullScreen and showNativeAdInline.
                if (throwOnShow && (m == "show" || m.rfind("showNativeAd", 0) == 0)) {
                    throw Engine::JavaException("java.lang.IllegalStateException: no window");
                }
                if (m == "hasAd") return hasAd[Show(a.at(0))];
                if (m == "size") return poolSize;
                if (m == "contentKey") return contentKey;
                // Every other method answers with the empty value, which stands for void or null.
                return {};
            });
        }
        return cls;
    }
    // Registers the whole Java side except the classes named in missing; looking one of those up
    // then fails as it would in an app built without that module.
    void Define(const std::set<std::string>& missing = {}) {
        auto player = std::make_shared<JavaObject>(AdmobNative::JavaPlayerClass);
        // The activity that the bridge passes to initialize; it appears in the log by its class
        // name.
        player->SetField("currentActivity", std::make_shared<JavaObject>("android.app.Activity"));
        Engine::JavaBridge::DefineClass(player);
        auto manager = Class(AdmobNative::JavaManagerClass, {"setLogLevel"});
        // The manager is two objects with the same class name, one for the static methods and one
        // for the instance, so their log lines look alike. getInstance is defined by hand and not
        // recorded, which is why it is absent from the expected lists.
        auto object = Class(AdmobNative::JavaManagerClass,
                            {"initialize", "loadNativeAd", "showNativeAdFullScreen", "showNativeAdInline",
                             "hideNativeAd", "destroy"});
        manager->Define("getInstance", [object](const JavaArgs&) -> JavaValue { return object; });
        const std::pair<const char*, std::vector<std::string>> classes[] = {
            {AdmobNative::JavaManagerClass, {}},
            {AdmobNative::JavaBridgeClass, {"configure"}},
            {AdmobNative::JavaFakeInterActivityClass, {"setDarkTheme", "show"}},
            {AdmobNative::JavaSplitCacheClass, {"setCapacity", "clear", "offer", "hasAd", "size", "contentKey", "discard"}},
            {AdmobNative::JavaSplitScreenActivityClass, {"setSplitLayoutB", "show"}},
            {AdmobNative::JavaCollapHideIconClass, {"apply"}},
            {AdmobNative::JavaCollapSlideInClass, {"apply"}},
            {AdmobNative::JavaCollapVideoFixClass, {"apply"}},
            {AdmobNative::JavaCollapOverlayClass, {"show", "hide"}},
            {AdmobNative::JavaCollapAdChoicesShiftClass, {"apply"}},
            {AdmobNative::JavaCollapBodyGravityClass, {"apply"}},
            {AdmobNative::JavaCollapStarRatingClass, {"apply"}},
            {AdmobNative::JavaCollapAssetBackgroundClass, {"apply"}},
            {AdmobNative::JavaNativeMediaFitClass, {"applyOnScreen"}},
        };
        for (const auto& [name, methods] : classes) {
            if (missing.count(name)) continue;
            // The manager's empty method list in the table is a placeholder: the object prepared
            // above is registered in its place. Names are compared as std::string, since comparing
            // two char pointers would compare addresses.
            Engine::JavaBridge::DefineClass(std::string(name) == AdmobNative::JavaManagerClass ? manager
                                                                                               : Class(name, methods));
        }
    }
    std::vector<std::string> Take() {
        // The wait must come before the lock: a posted call still on its way needs this mutex to
        // record itself, and would otherwise never finish.
        Engine::JavaBridge::WaitForUiThread();
        std::lock_guard lock(mutex);
        // Leaves the list empty, so the next Take holds only later calls.
        return std::exchange(calls, {});
    }
};

// Builds an event as the module sends it. Extra is put in after the key's value and must bring its
// own leading comma: R"(,"AdRevenue":-1)" gives
// {"event":"OnAdRevenue","data":{"AdUnitName":"k","AdRevenue":-1}}.
std::string Event(const std::string& name, const std::string& key, const std::string& extra = "") {
    return R"({"event":")" + name + R"(","data":{"AdUnitName":")" + key + "\"" + extra + "}}";
}

class AdmobNativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::JavaBridge::Reset();
        Engine::SceneMessages::Clear();
        Engine::ApplicationFocus::ResetForTesting();
        AdsLibVariables::causeLeaveGame = CauseLeaveGame::None;
        Engine::Screen::SetSize(1080, 2340);
        Engine::JavaBridge::SetDisplayDensity(2.75f);
        // Stands in for the game's resource files: "missingLayout" is the one path that cannot be
        // found. The pad field keeps the text above the 40 characters from which Record writes
        // "<json>".
        UltilsFuntion::SetTextLoaderForTesting([](std::string_view path) -> std::optional<std::string> {
            if (path == "missingLayout") return std::nullopt;
            return std::string(R"({"w":{SCREEN_W},"close":{CLOSE_SIZE},"pad":"................................"})");
        });
    }
    // The bridge, focus, messages and leave cause are process-wide, so a test that left them
    // changed would alter the next one. The layout cache is cleared along with the loader, as its
    // texts came from it.
    void TearDown() override {
        AdmobNative::ResetForTesting();
        NativeBridge::Admob().reset();
        UltilsFuntion::SetTextLoaderForTesting(nullptr);
        AdmobNative::ClearLayoutCacheForTesting();
        AdsLibConfig::IsOffAds = false;
        AdsLibVariables::causeLeaveGame = CauseLeaveGame::None;
        Engine::JavaBridge::Reset();
        Engine::SceneMessages::Clear();
        Engine::ApplicationFocus::ResetForTesting();
        Engine::Screen::Reset();
    }
    // Brings the bridge up and drops the calls of the start from the log. No OnAdProviderInited is
    // sent, and the tests that follow still load, so loading depends on Init and not on that
    // event.
    void Start(const std::set<std::string>& missing = {}) {
        java.Define(missing);
        AdmobNative::Register();
        NativeBridge::Admob()->Init(AdmobNative::LogAll);
        clock.Frame();
        java.Take();
    }
    // Takes the module's own route, a message to a game object by name, so the bridge object must
    // already exist. The frame is needed for the event to be handled before the caller checks its
    // effect.
    void Send(const std::string& json) {
        Engine::SceneMessages::Send(AdmobNative::BridgeGameObjectName, AdmobNative::CallbackMethod, json);
        clock.Frame();
    }
    // Loads one ad under the key and answers the request with success, then drops the recorded
    // calls so that a test sees only what it does next.
    void Load(const std::string& key) {
        AdmobNative::LoadNative(key, "unit-" + key, true, -1, AdmobNative::AdChoicesTopRight);
        Send(Event("OnAdLoaded", key));
        java.Take();
    }

    AdsTestClock clock;
    RecordingJava java;
    int closed = 0;
    // Counts the ends of shows. Tests share one counter across several shows, so the expected
    // value grows by one with each.
    AdmobNative::Callback onClosed = [this] { ++closed; };
};

} // namespace

TEST_F(AdmobNativeBridgeTest, StartMakesTheBridgeAndInitedRunsWaitingStreams) {
    java.Define();
    AdmobNative::Register();
    int started = 0;
    NativeBridge::Admob()->WhenInited([&] { ++started; });
    NativeBridge::Admob()->Init(15);
    NativeBridge::Admob()->Init(15);  // once only
    // The second Init adds nothing here. The callback target is configured first, so the events
    // that initialize causes have somewhere to go.
    EXPECT_EQ(java.Take(), (std::vector<std::string>{"ZelmCallbackBridge.configure(AdmobNativeBridge,OnAdEvent)",
                                                     "AdmobManager.setLogLevel(15)",
                                                     "AdmobManager.initialize(android.app.Activity)"}));
    ASSERT_TRUE(AdmobNative::instance());
    EXPECT_EQ(AdmobNative::instance()->gameObject()->name(), "AdmobNativeBridge");
    EXPECT_EQ(started, 0);
    Send(Event("OnAdProviderInited", ""));
    // The event is repeated on purpose: a waiting callback is run once and then forgotten.
    Send(Event("OnAdProviderInited", ""));
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(AdmobNative::IsInited());
    // Once the bridge is inited a new callback runs at once, inside WhenInited, with no frame in
    // between.
    NativeBridge::Admob()->WhenInited([&] { ++started; });
    EXPECT_EQ(started, 2);
}

TEST_F(AdmobNativeBridgeTest, MissingClasses) {
    {
        Engine::LogCapture log;
        // These three classes are optional: each missing one is logged with its replacement and
        // the start goes on.
        Start({AdmobNative::JavaFakeInterActivityClass, AdmobNative::JavaSplitScreenActivityClass,
               AdmobNative::JavaCollapOverlayClass});
        EXPECT_TRUE(log.Contains("[AdmobNative] khong tim thay com.vorn.ads.ext.NativeFakeInterActivity -> se dung renderer cua AAR"));
        EXPECT_TRUE(log.Contains("[AdmobNative] khong tim thay module split screen -> bo cuc nhieu native se show 1 ad"));
        EXPECT_TRUE(log.Contains("[AdmobNative] khong tim thay com.vorn.ads.ext.CollapOverlay -> collapsible native se khong co lop phu"));
        // CollapSlideIn is defined, so no line may name it.
        EXPECT_FALSE(log.Contains("CollapSlideIn"));
        EXPECT_FALSE(AdmobNative::IsSplitScreenSupported());
    }
    // Without the fake-interstitial activity the module's own renderer draws the layout.
    Load("k");
    Engine::LogCapture log;
    AdmobNative::ShowNativeFakeInter("k", "p", onClosed, FakeInterConfig{}, false);
    EXPECT_TRUE(log.Contains("[AdmobNative] thieu VornNativeAdsExt.androidlib -> fallback renderer cua AAR "
                             "(layout theo Resources/nativeLayoutFullscreen)"));
    // The one call goes to the manager's own full-screen renderer, with a layout built on this
    // side, and the show still counts as full screen.
    EXPECT_EQ(java.Take(), (std::vector<std::string>{"AdmobManager.showNativeAdFullScreen(k,<json>,p)"}));
    EXPECT_TRUE(AdmobNative::IsShowingFullScreen());
}

TEST_F(AdmobNativeBridgeTest, MissingRequiredClassFailsTheStart) {
    // Without the manager or the callback bridge no ad can work, so either one fails the start.
    // The resets at the top of each round are needed because the class defined in the previous
    // round would otherwise still be found.
    for (const char* cls : {AdmobNative::JavaManagerClass, AdmobNative::JavaBridgeClass}) {
        AdmobNative::ResetForTesting();
        Engine::JavaBridge::Reset();
        java.Define({cls});
        Engine::LogCapture log;
        AdmobNative::Init(15);
        EXPECT_TRUE(log.Contains(std::string("[AdmobNative] init failed: java.lang.ClassNotFoundException: ") + cls));
        // The bridge object exists even after a failed start, but it never becomes inited, so
        // waiting streams are not run.
        EXPECT_TRUE(AdmobNative::instance());
        int started = 0;
        AdmobNative::WhenInited([&] { ++started; });
        clock.Frame();
        EXPECT_FALSE(AdmobNative::IsInited());
        EXPECT_EQ(started, 0);
    }
}

TEST_F(AdmobNativeBridgeTest, LoadRefusalsArguments) {
    {
        Engine::LogCapture log;
        // Comes before Start on purpose, as this refusal needs a bridge that has had no Init.
        AdmobNative::LoadNative("k", "u", true, -1, 0);
        EXPECT_TRUE(log.Contains("[AdmobNative] chua Init()"));
    }
    Start();
    // Each case sets up one reason to refuse a load. An empty log means a silent refusal, as when
    // ads are turned off.
    struct Case {
        std::function<void()> prepare;
        std::string unit;
        std::string log;
    } cases[] = {
        {[] { AdsLibConfig::IsOffAds = true; }, "u", ""},
        {[] {}, "", "[AdmobNative] khong tim thay id ads cho k"},
        {[] { AdmobNative::SetOnScreen("k", true); }, "u", "[AdmobNative] luong dang show quang cao, hoan load: k"},
        {[] { AdmobNative::SetLoadPaused("k", true); }, "u", "[AdmobNative] luong dang show quang cao, hoan load: k"},
    };
    for (const Case& c : cases) {
        c.prepare();
        Engine::LogCapture log;
        AdmobNative::LoadNative("k", c.unit, true, -1, 0);
        // A refused load must not reach Java and must not leave the key marked as loading, which
        // would block later requests for it.
        EXPECT_TRUE(java.Take().empty()) << c.log;
        if (!c.log.empty()) {
            EXPECT_TRUE(log.Contains(c.log)) << c.log;
        }
        EXPECT_FALSE(AdmobNative::IsNativeLoading("k"));
        // The reasons are undone after each round, or the one just tested would also refuse the
        // next case and the real loads below.
        AdsLibConfig::IsOffAds = false;
        AdmobNative::SetOnScreen("k", false);
        AdmobNative::SetLoadPaused("k", false);
    }
    AdmobNative::LoadNative("a", "ua", true, -1, AdmobNative::AdChoicesTopLeft);
    AdmobNative::LoadNative("b", "ub", false, AdmobNative::MediaAspectSquare, AdmobNative::AdChoicesTopRight);
    Engine::LogCapture log;
    // The first request for "a" has had no answer, so a second one is dropped; "b" has its own key
    // and is not held up.
    AdmobNative::LoadNative("a", "ua", true, -1, 0);
    EXPECT_TRUE(log.Contains("[AdmobNative] dang load do dang, bo qua request moi: a"));
    // An aspect of -1 is sent as 3, while the square aspect goes through as 4. The icon position
    // is a fifth argument only when it differs from top right: "a" with top left ends in 3,0 and
    // "b" with top right ends in 4.
    EXPECT_EQ(java.Take(), (std::vector<std::string>{"AdmobManager.loadNativeAd(a,ua,true,3,0)",
                                                     "AdmobManager.loadNativeAd(b,ub,false,4)"}));
}

TEST_F(AdmobNativeBridgeTest, TimeoutsAndRetriesBackOffUntilLoaded) {
    Start();
    AdmobNative::LoadNative("k", "u", true, -1, 1);
    java.Take();
    // 59 s leaves the request open, and 1.5 s more passes the 60 s limit. The timeout ends the
    // loading state, so a retry is possible.
    clock.Wait(59.0);
    EXPECT_TRUE(AdmobNative::IsNativeLoading("k"));
    Engine::LogCapture log;
    clock.Wait(1.5);
    EXPECT_TRUE(log.Contains("[AdmobNative] load qua 60s khong co callback: k"));
    EXPECT_FALSE(AdmobNative::IsNativeLoading("k"));
    // The first retry waits 5 s from the timeout at about 60 s. At 64.5 s nothing has been sent
    // yet, and at 66 s the same request has gone out again.
    clock.Wait(4.0);
    EXPECT_TRUE(java.Take().empty());
    clock.Wait(1.5);
    EXPECT_EQ(java.Take(), (std::vector<std::string>{"AdmobManager.loadNativeAd(k,u,true,3)"}));
    // Failures wait 10, 15 ... at most 60 seconds.
    for (int n = 2; n <= 14; ++n) {
        Send(Event("OnAdLoadFailed", "k", R"(,"AdLoadError":"No fill")"));
        const double wait = std::min(5.0 * n, 60.0);
        clock.Wait(wait - 0.5);
        EXPECT_TRUE(java.Take().empty()) << n;
        clock.Wait(1.0);
        EXPECT_EQ(java.Take().size(), 1u) << n;
    }
    Send(Event("OnAdLoaded", "k"));
    EXPECT_TRUE(AdmobNative::IsNativeLoaded("k"));
    // Asks for a fresh ad while one is loaded. When this request fails, the older ad stays ready
    // to show, and only the retry goes on.
    AdmobNative::LoadNative("k", "u", true, -1, 1);
    {
        Engine::LogCapture failed;
        Send(Event("OnAdLoadFailed", "k", R"(,"AdLoadError":"No fill")"));
        EXPECT_TRUE(failed.Contains("[AdmobNative] load failed k : No fill (van con ad cu de show)"));
    }
    EXPECT_TRUE(AdmobNative::IsNativeLoaded("k"));
    java.Take();
    clock.Wait(5.5);  // the count started again from 0
    EXPECT_EQ(java.Take().size(), 1u);
}

TEST_F(AdmobNativeBridgeTest, EveryShowEndsItsCallbackOnce) {
    Start();
    Load("k");
    FakeInterConfig cfg;
    cfg.countdownSeconds = 5;
    // Dismissed (twice: the second finds no callback).
    AdmobNative::ShowNativeFakeInter("k", "", onClosed, cfg, false);
    EXPECT_TRUE(AdmobNative::IsShowingFullScreen());
    EXPECT_EQ(AdsLibVariables::causeLeaveGame, CauseLeaveGame::ShowAds);
    // An empty placement is replaced by the key, so "k" stands twice in the call; the 5 after it
    // is countdownSeconds.
    EXPECT_EQ(java.Take(), (std::vector<std::string>{
                               "NativeFakeInterActivity.setDarkTheme(false)",
                               "NativeFakeInterActivity.show(k,k,5,true,false,0,false,AdmobNativeBridge,OnAdEvent,false,false)"}));
    Send(Event("OnAdDismissed", "k"));
    // The callback is taken out when it runs, so a repeated dismissal changes nothing and closed
    // stays at 1.
    Send(Event("OnAdDismissed", "k"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(AdmobNative::IsShowingFullScreen());
    EXPECT_TRUE(AdmobNative::IsNativeLoaded("k"));  // keep-loaded
    // Display failure.
    AdmobNative::ShowNativeFakeInter("k", "p", onClosed, cfg, false);
    Send(Event("OnAdDisplayFailed", "k", R"(,"AdError":"boom")"));
    // A failed display counts as an end too: the game gets its callback, and the leave cause set
    // by the show is cleared.
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(AdsLibVariables::causeLeaveGame, CauseLeaveGame::None);
    EXPECT_FALSE(AdmobNative::IsNativeLoaded("k"));  // not in the pool
    // Cannot start: not loaded, missing layout.
    AdmobNative::ShowNativeFakeInter("k", "p", onClosed, cfg, false);
    // The failed display used up the ad, so this show cannot start; the callback still runs, and
    // before ShowNativeFakeInter returns, as no frame has passed.
    EXPECT_EQ(closed, 3);
    Load("k");
    AdmobNative::ShowNativeFullScreen("k", "p", onClosed, CloseButtonPlan{}, std::string("missingLayout"));
    EXPECT_EQ(closed, 4);
    // An empty list of keys is handled like an ad that cannot start and ends with the callback.
    AdmobNative::ShowNativeSplitScreen({}, "p", onClosed, cfg, TwoStepConfig{});
    EXPECT_EQ(closed, 5);
    // A posted show call that throws ends as a display failure on the next frame.
    java.throwOnShow = true;
    Engine::LogCapture log;
    AdmobNative::ShowNativeFakeInter("k", "p", onClosed, cfg, false);
    // The call to Java is posted, so its exception does not reach the caller of the show. Frames
    // must run before it is seen as a display failure.
    clock.Frame();
    clock.Frame();
    EXPECT_EQ(closed, 6);
    EXPECT_TRUE(log.Contains("[AdmobNative] loi khi goi xuong Java: java.lang.IllegalStateException: no window"));
    EXPECT_TRUE(log.Contains("[AdmobNative] display failed k : java.lang.IllegalStateException: no window"));
    EXPECT_FALSE(AdmobNative::IsShowingFullScreen());
    EXPECT_EQ(AdsLibVariables::causeLeaveGame, CauseLeaveGame::None);
}

TEST_F(AdmobNativeBridgeTest, SplitShowsOfferUpToFourAndTakeThePoolsAnswer) {
    Start();
    for (const char* k : {"a", "b", "c", "d", "e", "f"}) Load(k);
    java.Take();
    FakeInterConfig cfg;
    cfg.splitLayoutB = true;
    // With a single ad there is nothing to split, so the show goes to the ordinary fake
    // interstitial.
    AdmobNative::ShowNativeSplitScreen({"a"}, "p", onClosed, cfg, TwoStepConfig{});
    // Entry 0 is the setDarkTheme call, so the show is entry 1; the rfind with position 0 only
    // tests how the line begins.
    EXPECT_EQ(java.Take()[1].rfind("NativeFakeInterActivity.show(a,p", 0), 0u);
    Send(Event("OnAdDismissed", "a"));

    // Six keys are given but only the first four are offered, which is also the capacity set. The
    // pool is cleared before the offers, so it holds only ads of this show, and the two-step
    // values appear as true,6,3 in the call.
    AdmobNative::ShowNativeSplitScreen({"a", "b", "c", "d", "e", "f"}, "", onClosed, cfg, TwoStepConfig{true, 6, 3});
    EXPECT_EQ(java.Take(), (std::vector<std::string>{
                               "NativeFakeInterActivity.setDarkTheme(false)",
                               "NativeSplitScreenActivity.setSplitLayoutB(true)", "SplitNativeCache.setCapacity(4)",
                               "SplitNativeCache.clear()", "SplitNativeCache.offer(a)", "SplitNativeCache.offer(b)",
                               "SplitNativeCache.offer(c)", "SplitNativeCache.offer(d)",
                               "NativeSplitScreenActivity.show(a,,0,true,false,0,false,true,6,3,AdmobNativeBridge,OnAdEvent,false)"}));
    // Offered ads belong to the pool during the show and no longer count as loaded, while "e" was
    // not offered and stays ready.
    for (const char* k : {"a", "b", "c", "d"}) EXPECT_FALSE(AdmobNative::IsNativeLoaded(k)) << k;
    EXPECT_TRUE(AdmobNative::IsNativeLoaded("e"));
    // The pool is asked about each offered key after the dismissal. Only "b" and "d" are still
    // there, so only those return to loaded and can be shown without a new request.
    java.hasAd = {{"b", true}, {"d", true}};
    Send(Event("OnAdDismissed", "a"));
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(java.Take(), (std::vector<std::string>{"SplitNativeCache.hasAd(a)", "SplitNativeCache.hasAd(b)",
                                                     "SplitNativeCache.hasAd(c)", "SplitNativeCache.hasAd(d)"}));
    EXPECT_TRUE(AdmobNative::IsNativeLoaded("b"));
    EXPECT_TRUE(AdmobNative::IsNativeLoaded("d"));
    EXPECT_FALSE(AdmobNative::IsNativeLoaded("c"));

    // A pool size of 0 keeps split shows; -1 turns them off for the process.
    for (int32_t size : {0, -1}) {
        java.poolSize = size;
        AdmobNative::ShowNativeSplitScreen({"e", "f"}, "p", onClosed, cfg, TwoStepConfig{});
        Send(Event("OnAdDisplayFailed", "e"));
        EXPECT_EQ(AdmobNative::IsSplitScreenSupported(), size == 0);
        // Loads both keys again for the next round, and after the last one for the show below.
        Load("e");
        Load("f");
    }
    // The lost pool: nothing loaded, no callback.
    AdmobNative::ShowNativeFakeInter("e", "p", onClosed, cfg, false);
    const int before = closed;
    // A dismissal with an empty key names no ad. It ends the full-screen state and marks every key
    // as not loaded, but the callback of "e" is not run, so closed must not move.
    Send(R"({"event":"OnAdDismissed","data":{"AdUnitName":""}})");
    EXPECT_EQ(closed, before);
    EXPECT_FALSE(AdmobNative::IsShowingFullScreen());
    for (const char* k : {"a", "b", "c", "d", "e", "f"}) EXPECT_FALSE(AdmobNative::IsNativeLoaded(k)) << k;
}

TEST_F(AdmobNativeBridgeTest, CollapsibleCallLog) {
    Start();
    Load("k");
    java.Take();
    // No layout name is passed here, so the bridge picks its own template.
    AdmobNative::ShowNativeCollapBanner("k", "p", onClosed, AdmobNative::BuildCollapClosePlan(0), true, std::nullopt);
    // The order is part of the check: the banner is shown first, and the adjustments then work on
    // the view that this call asked for. CollapVideoFix and CollapBodyGravity are defined but not
    // called with these settings.
    EXPECT_EQ(java.Take(), (std::vector<std::string>{
                               "AdmobManager.showNativeAdInline(k,<json>,p)", "CollapSlideIn.apply(↓,320)",
                               "CollapOverlay.show(↓,-1174405120,-1174405120,1,200,0)",
                               "CollapAdChoicesShift.apply(↓,-1,-1)", "CollapStarRating.apply(↓,k)",
                               "CollapAssetBackground.apply(↓,k)", "CollapHideIcon.apply(↓)",
                               "NativeMediaFit.applyOnScreen()"}));
    // An inline ad leaves the game visible, so it must not set the full-screen flag.
    EXPECT_FALSE(AdmobNative::IsShowingFullScreen());
    // A fixed native uses the same inline call but none of the collapsible extras, and its empty
    // placement again becomes the key.
    AdmobNative::ShowNativeFixed("k", "", "gameLayout", onClosed);
    EXPECT_EQ(java.Take(), (std::vector<std::string>{"AdmobManager.showNativeAdInline(k,<json>,k)"}));
    AdmobNative::HideNative("k");
    AdmobNative::RemoveCollapOverlay();
    // Hiding an ad and removing the overlay are separate calls, so a caller that wants both has to
    // make both.
    EXPECT_EQ(java.Take(), (std::vector<std::string>{"AdmobManager.hideNativeAd(k)", "CollapOverlay.hide()"}));
}

TEST_F(AdmobNativeBridgeTest, EventsClicksRevenueAndBadJson) {
    Start();
    Load("k");
    Send(Event("OnAdClicked", "k"));
    EXPECT_EQ(AdsLibVariables::causeLeaveGame, CauseLeaveGame::ShowAds);
    AdsLibVariables::causeLeaveGame = CauseLeaveGame::None;
    AdmobNative::ShowNativeFakeInter("k", "p", onClosed, FakeInterConfig{}, false);
    AdsLibVariables::causeLeaveGame = CauseLeaveGame::RateGame;
    // This click comes during a full-screen show with another leave cause already set, and that
    // cause must survive it.
    Send(Event("OnAdClicked", "k"));
    EXPECT_EQ(AdsLibVariables::causeLeaveGame, CauseLeaveGame::RateGame);

    // A bad unrelated field never loses a dismissal.
    Send(R"({"event":"OnAdDismissed","data":{"AdUnitName":"k","AdRevenue":"lots","AdError":7}})");
    // The wrong types in AdRevenue and AdError are passed over; if they failed the whole event,
    // the game would never get its callback.
    EXPECT_EQ(closed, 1);
    {
        Engine::LogCapture log;
        Send("not json");
        // Valid JSON, but an array where an object is expected, so it is logged as a parse failure
        // like the plain text before it.
        Send("[1,2]");
        Send(R"({"event":"OnAdLoaded"})");  // no data: the empty key
        EXPECT_TRUE(log.Contains("[AdmobNative] parse event loi: "));
        EXPECT_TRUE(log.Contains(" | not json"));
        EXPECT_TRUE(log.Contains(" | [1,2]"));
    }
    // An event without data is read with an empty key, and a load for that key must not be stored.
    EXPECT_FALSE(AdmobNative::IsNativeLoaded(""));
    Engine::AttributionService::UseMemorySinkForTesting(true);
    // Currency and network are present but empty, so the record falls back to "USD" and "Google
    // AdMob"; the placement is passed on as given.
    Send(Event("OnAdRevenue", "k", R"(,"AdRevenue":0.25,"Placement":"p","AdRevenueCurrency":"","AdNetworkName":"")"));
    const auto records = Engine::AttributionService::RecordedForTesting();
    // Turned off before the assertion below, as a failed ASSERT leaves the test at once and the
    // memory sink would stay on for later tests.
    Engine::AttributionService::UseMemorySinkForTesting(false);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_DOUBLE_EQ(records[0].revenue, 0.25);
    EXPECT_EQ(records[0].currency, "USD");
    EXPECT_EQ(records[0].network.value_or(""), "Google AdMob");
    EXPECT_EQ(records[0].adUnit.value_or(""), "k");  // no unit id: the key
    EXPECT_EQ(records[0].placement.value_or(""), "p");
    {
        Engine::LogCapture log;
        Send(Event("OnAdRevenue", "k", R"(,"AdRevenue":-1)"));
        Send(Event("OnAdRevenue", "k", R"(,"AdRevenue":"x")"));
        EXPECT_TRUE(log.Contains("[AdmobNative] doanh thu khong hop le -> bo qua: k"));
    }
    // Back in the foreground the full-screen flag clears after 1 s of real time.
    AdmobNative::ShowNativeFakeInter("k", "p", onClosed, FakeInterConfig{}, false);
    // Losing and regaining focus stands for the return from the ad's activity. No dismissal is
    // sent, so only this route can clear the flag.
    Engine::ApplicationFocus::SetFocus(false);
    Engine::ApplicationFocus::SetFocus(true);
    clock.Wait(0.5);
    EXPECT_TRUE(AdmobNative::IsShowingFullScreen());
    // 0.5 s and 0.6 s make 1.1 s, just past the limit of 1 s.
    clock.Wait(0.6);
    EXPECT_FALSE(AdmobNative::IsShowingFullScreen());
}
