/*
 * Drives native ads through Java classes and turns the JSON events they send back into per-key
 * state, callbacks and events. Loads and shows are queued on Java's UI thread by RunOnUiThread,
 * and answers come in through OnAdEvent, which updates the loaded, loading and retry maps. A show
 * stores its close callback under the key before Java is called, and a dismissal or failure later
 * takes it out and runs it. Register ties OnAdEvent to its message name, and Init must create the
 * instance before ads can be loaded or shown. Optional Java classes that are absent switch the
 * matching feature to a plainer path.
 */
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"

#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Services/ApplicationFocus.h"
#include "Engine/Services/JavaBridge.h"
#include "Engine/Services/SceneMessages.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNativeEvent.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "LibAdsTracking/Scripts/Core/AdsLibConfig.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"
#include "LibAdsTracking/Scripts/Tracking/AnalyticsLogMgr.h"

namespace LibAds {
namespace {

using Engine::JavaArgs;
using Engine::JavaBridge;
using Engine::JavaValue;

const char* Flag(bool b) { return b ? "True" : "False"; }

// What the placement engine sees of the bridge.
class AdmobNativeEntry : public NativeBridge {
public:
    void WhenInited(std::function<void()> action) override { AdmobNative::WhenInited(std::move(action)); }
    void Init(int logMask) override { AdmobNative::Init(logMask); }
    bool IsShowingFullScreen() const override { return AdmobNative::IsShowingFullScreen(); }
};

// The name of a Java class that may be absent, paired with the log text that says what the player
// will see without it.
struct OptionalClass {
    const char* name;
    const char* consequence;
};

} // namespace

// This event and the ones below live in function-local statics, so each is built on first use and
// can take subscribers before Init has created the instance. ResetForTesting clears their
// handlers, since the objects themselves last as long as the program.
Engine::Event<>& AdmobNative::OnProviderInited() {
    static Engine::Event<> e;
    return e;
}
Engine::Event<const std::string&>& AdmobNative::OnAdLoadedEvent() {
    static Engine::Event<const std::string&> e;
    return e;
}
Engine::Event<const std::string&, const std::string&>& AdmobNative::OnAdLoadFailedEvent() {
    static Engine::Event<const std::string&, const std::string&> e;
    return e;
}
Engine::Event<const std::string&>& AdmobNative::OnAdDisplayedEvent() {
    static Engine::Event<const std::string&> e;
    return e;
}
Engine::Event<const std::string&>& AdmobNative::OnAdClickedEvent() {
    static Engine::Event<const std::string&> e;
    return e;
}
Engine::Event<const std::string&>& AdmobNative::OnAdDismissedEvent() {
    static Engine::Event<const std::string&> e;
    return e;
}

AdmobNative* AdmobNative::instance() { return instance_; }

// Needs the pool class, the split activity and the fake-inter activity together, because
// ShowNativeSplitScreen sets its dark theme through the fake-inter class. splitCacheSupported_ is
// a run-time switch that HandleDisplayFailed turns off when the pool reports a negative size.
bool AdmobNative::IsSplitScreenSupported() {
    return splitCacheSupported_ && splitCacheClass_ && splitScreenClass_ && fakeInterClass_;
}

// CallbackMethod is also the name that InitJava and the activity shows hand to Java, so
// registration and those calls must keep using the same constant or events find no handler.
void AdmobNative::Register() {
    Engine::SceneMessages::Register<AdmobNative>(CallbackMethod, &AdmobNative::OnAdEvent);
    NativeBridge::Admob() = std::make_shared<AdmobNativeEntry>();
}

// A second call does nothing, so the log mask of the first call stays in force. instance_ is set
// before InitJava, so the object that receives events exists before Java is told its name.
void AdmobNative::Init(int32_t logMask) {
    if (instance_) return;
    Engine::GameObject* go = Engine::GameObject::Create(BridgeGameObjectName);
    Engine::Object::DontDestroyOnLoad(go);
    instance_ = go->AddComponent<AdmobNative>();
    Engine::ApplicationFocus::onFocusChanged().Add(instance_, &AdmobNative::OnFocusChanged);
    InitJava(logMask);
}

bool AdmobNative::InitJava(int32_t logMask) {
    try {
        activity_ = Engine::JavaAs<JavaClassRef>(JavaBridge::GetStatic(JavaPlayerClass, "currentActivity"));
        // Java learns the receiving object and method before the manager is asked to initialize,
        // so the events that follow have somewhere to go.
        JavaBridge::CallStatic(JavaBridgeClass, "configure",
                               {std::string(BridgeGameObjectName), std::string(CallbackMethod)});
        JavaBridge::CallStatic(JavaManagerClass, "setLogLevel", {logMask});
        javaManager_ = Engine::JavaAs<JavaClassRef>(JavaBridge::CallStatic(JavaManagerClass, "getInstance"));
        if (!javaManager_) throw Engine::JavaException("AdmobManager.getInstance() returned null");
        JavaClassRef manager = javaManager_, activity = activity_;
        // The lambda holds its own copies of both handles because it runs later on another thread.
        // An exception inside it is caught and logged by RunOnUiThread, not by the catch below, so
        // a true result means that initialization was requested, not finished; OnAdProviderInited
        // reports the finish.
        RunOnUiThread([manager, activity] { manager->Call("initialize", {activity}); });
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[AdmobNative] init failed: ") + e.what());
        return false;
    }
    LookUpOptionalClasses();
    return true;
}

// Runs after the manager has been obtained. A lookup that throws counts as an absent class, so one
// missing class does not stop the search for the rest, and later code tests the handle for null
// before using the feature.
void AdmobNative::LookUpOptionalClasses() {
    const auto find = [](const char* name) -> JavaClassRef {
        try {
            return JavaBridge::FindClass(name);
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    fakeInterClass_ = find(JavaFakeInterActivityClass);
    if (!fakeInterClass_) {
        Engine::Debug::LogWarning(std::string("[AdmobNative] khong tim thay ") + JavaFakeInterActivityClass +
                                  " -> se dung renderer cua AAR");
    }
    splitCacheClass_ = find(JavaSplitCacheClass);
    splitScreenClass_ = splitCacheClass_ ? find(JavaSplitScreenActivityClass) : nullptr;
    if (!splitCacheClass_ || !splitScreenClass_) {
        // The pool and the split activity are dropped as a pair. If only the pool was found, its
        // handle is cleared too, which also makes PoolHasAd answer false and GetNativeContentKey
        // answer with an empty string.
        splitCacheClass_ = splitScreenClass_ = nullptr;
        Engine::Debug::LogWarning("[AdmobNative] khong tim thay module split screen -> bo cuc nhieu native se show 1 ad");
    }
    // Each row ties the handle to fill to its class name and to the effect of not having it, so a
    // new decoration needs a row here plus a null check where it is applied.
    const std::pair<JavaClassRef*, OptionalClass> decorations[] = {
        {&hideIconClass_, {JavaCollapHideIconClass, "nut dong collapsible native se hien chu thay vi icon"}},
        {&slideInClass_, {JavaCollapSlideInClass, "collapsible native se hien ngay, khong truot"}},
        {&videoFixClass_, {JavaCollapVideoFixClass, "video collapsible native co the bi surface cua Zelm che"}},
        {&overlayClass_, {JavaCollapOverlayClass, "collapsible native se khong co lop phu"}},
        {&adChoicesShiftClass_, {JavaCollapAdChoicesShiftClass, "AdChoices cua collapsible native nam o goc nhu cu"}},
        {&bodyGravityClass_, {JavaCollapBodyGravityClass, "body cua collapsible native van dinh mep tren"}},
        {&starRatingClass_,
         {JavaCollapStarRatingClass, "collapsible native khong hien so sao khi ad khong co body"}},
        {&assetBackgroundClass_,
         {JavaCollapAssetBackgroundClass,
          "khung media / o icon cua collapsible native khong co nen, icon null thi cot chu lui sang trai"}},
        {&mediaFitClass_,
         {JavaNativeMediaFitClass,
          "anh nho trong native dang view (FixedInScreen, collapsible) khong duoc phong to cho khop khung"}},
    };
    for (const auto& [handle, cls] : decorations) {
        *handle = find(cls.name);
        if (!*handle) {
            Engine::Debug::LogWarning(std::string("[AdmobNative] khong tim thay ") + cls.name + " -> " + cls.consequence);
        }
    }
}

// Runs the callback at once when the provider is ready, otherwise once when OnProviderInited
// fires. An empty callback is ignored.
void AdmobNative::WhenInited(Callback callback) {
    if (!callback) return;
    if (isInited_) {
        callback();
        return;
    }
    // The handler must know its own key to unsubscribe, but Add returns that key only after the
    // lambda exists. The shared slot is created empty, captured, and then filled with the result
    // of Add.
    auto key = std::make_shared<Engine::HandlerKey>();
    *key = OnProviderInited().Add([key, callback] {
        OnProviderInited().Remove(*key);
        callback();
    });
}

// A throwing call of a show is reported back so that the show still ends once (next frame).
void AdmobNative::RunOnUiThread(std::function<void()> action, std::string showKey) {
    if (!action) return;
    // The guard keeps a Java exception from escaping on the UI thread. Passing a showKey marks the
    // action as a show whose failure must reach its caller; calls without one, such as loads and
    // decorations, are only logged.
    auto guarded = [action = std::move(action), showKey = std::move(showKey)] {
        try {
            action();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[AdmobNative] loi khi goi xuong Java: ") + e.what());
            if (!showKey.empty()) {
                // This can run on the UI thread, so the failure is parked under the mutex and left
                // for Update instead of changing the key maps from here.
                std::lock_guard lock(failedShowsMutex_);
                failedShows_.emplace_back(showKey, e.what());
            }
        }
    };
    // Without an activity the action runs inline on the calling thread. A failed show still goes
    // through failedShows_, so its close callback waits for Update in this case as well.
    if (!activity_) {
        guarded();
        return;
    }
    JavaBridge::RunOnUiThread(std::move(guarded));
}

void AdmobNative::Update() {
    std::vector<std::pair<std::string, std::string>> failed;
    {
        std::lock_guard lock(failedShowsMutex_);
        if (failedShows_.empty()) return;
        // The list is swapped out so that the lock is released before the handlers run. A close
        // callback may start another show, and if that one fails inline it locks the same mutex
        // again, which would deadlock if the lock were still held.
        failed.swap(failedShows_);
    }
    for (const auto& [key, error] : failed) HandleDisplayFailed(key, error);
}

// Tells whether a new load or a failed one leaves the key's loaded flag alone, so that an ad
// already held can still be shown. An empty key does not qualify.
bool AdmobNative::KeepLoadedFor(const std::string& key) { return keepLoadedAd && !key.empty(); }

void AdmobNative::LoadNative(const std::string& key, const std::string& adUnitId, bool startMuted,
                             int32_t mediaAspectRatio, int32_t adChoicesPosition) {
    // A negative ratio means choose by orientation: -1 in a landscape layout becomes
    // MediaAspectLandscape. The choice is made once and stored with the request, so retries reuse
    // it even if the screen has turned since.
    if (mediaAspectRatio < 0) mediaAspectRatio = IsLandscapeLayout() ? MediaAspectLandscape : MediaAspectPortrait;
    LoadInternal(key, LoadRequest{adUnitId, startMuted, mediaAspectRatio, adChoicesPosition});
}

// Shared entry for first loads and retries, so a retry passes through the same checks as a new
// request. A request turned down here leaves the stored request and the loaded flag as they were,
// and it schedules no retry of its own.
void AdmobNative::LoadInternal(const std::string& key, const LoadRequest& request) {
    AdmobNative* self = instance_;
    if (!self) {
        Engine::Debug::LogWarning("[AdmobNative] chua Init()");
        return;
    }
    if (AdsLibConfig::IsOffAds) return;
    if (request.adUnitId.empty()) {
        Engine::Debug::LogWarning("[AdmobNative] khong tim thay id ads cho " + key);
        return;
    }
    // Loading is held back while the key is paused or its ad is on screen. Ending either state
    // does not start a load; someone has to ask again.
    if (loadPausedKeys_.count(key) || keysOnScreen_.count(key)) {
        Engine::Debug::Log("[AdmobNative] luong dang show quang cao, hoan load: " + key);
        return;
    }
    // One request per key is in flight at a time. The flag is cleared by a loaded or failed event
    // or by the timeout, and without one of these the key could not load again.
    if (self->loadingByKey_[key]) {
        Engine::Debug::Log("[AdmobNative] dang load do dang, bo qua request moi: " + key);
        return;
    }
    // With keepLoadedAd on, a key that already has an entry keeps it, so an ad that was ready
    // stays showable during the reload. Otherwise the flag drops to false until OnAdLoaded
    // arrives.
    if (!KeepLoadedFor(key) || !self->loadedByKey_.count(key)) self->loadedByKey_[key] = false;
    self->loadingByKey_[key] = true;
    // The loading flag and the timeout are set before the call is queued, so an answer that comes
    // back quickly finds both in place for FinishLoad to clear.
    self->StartLoadTimeout(key);
    self->requestByKey_[key] = request;
    JavaClassRef manager = javaManager_;
    RunOnUiThread([manager, key, request] {
        JavaArgs args{key, request.adUnitId, request.startMuted, request.mediaAspectRatio};
        // The default corner sends four arguments and another corner adds a fifth, so the Java
        // side has to accept both forms of loadNativeAd.
        if (request.adChoicesPosition != AdChoicesTopRight) args.emplace_back(request.adChoicesPosition);
        manager->Call("loadNativeAd", args);
    });
}

// Covers a request that Java never answers, including one whose call threw, since loads pass no
// showKey. The timeout frees the key and enters the retry path; a loaded event that still arrives
// later is accepted by OnAdEvent and cancels that retry.
void AdmobNative::StartLoadTimeout(const std::string& key) {
    loadTimeoutByKey_.Start(key, this, loadTimeout, [this, key] {
        if (!loadingByKey_[key]) return;
        Engine::Debug::LogWarning("[AdmobNative] load qua " + std::to_string(static_cast<int>(loadTimeout)) +
                                  "s khong co callback: " + key);
        loadingByKey_[key] = false;
        ScheduleRetry(key);
    });
}

void AdmobNative::FinishLoad(const std::string& key) {
    loadingByKey_[key] = false;
    loadTimeoutByKey_.Cancel(key);
}

// The delay grows linearly with the failures since the last loaded ad: the first waits one
// retryDelayBase, the third waits three, and retryDelayMax caps it. OnAdLoaded sets the count back
// to 0.
void AdmobNative::ScheduleRetry(const std::string& key) {
    if (!autoReload) return;
    CancelRetry(key);
    const int32_t n = ++retryCountByKey_[key];
    const float delay = std::min(retryDelayBase * static_cast<float>(n), retryDelayMax);
    retryRoutineByKey_.Start(key, this, delay, [this, key] {
        // The request is looked up when the timer fires, so a retry uses the latest parameters
        // stored for the key rather than those of the load that failed.
        if (auto it = requestByKey_.find(key); it != requestByKey_.end()) LoadInternal(key, it->second);
    });
}

void AdmobNative::CancelRetry(const std::string& key) { retryRoutineByKey_.Cancel(key); }

// Uses find rather than operator[], so asking about an unknown key adds no entry. This answers
// from the flag kept here and does not ask Java; PoolHasAd does that.
bool AdmobNative::IsNativeLoaded(const std::string& key) {
    if (!instance_ || key.empty()) return false;
    auto it = instance_->loadedByKey_.find(key);
    return it != instance_->loadedByKey_.end() && it->second;
}

bool AdmobNative::IsNativeLoading(const std::string& key) {
    if (!instance_) return false;
    auto it = instance_->loadingByKey_.find(key);
    return it != instance_->loadingByKey_.end() && it->second;
}

// Seconds since the last OnAdLoaded of the key, or -1 when there is no instance or no recorded
// load. Callers must test for the negative value before comparing ages.
float AdmobNative::GetNativeLoadedAge(const std::string& key) {
    if (!instance_) return -1.0f;
    auto it = instance_->loadedTimeByKey_.find(key);
    if (it == instance_->loadedTimeByKey_.end()) return -1.0f;
    return static_cast<float>(Engine::Time::realtimeSinceStartup() - it->second);
}

// An empty result covers an empty key, an absent pool class and a failed call alike, so it cannot
// be used to tell these cases apart.
std::string AdmobNative::GetNativeContentKey(const std::string& key) {
    if (key.empty() || !splitCacheClass_) return {};
    try {
        return Engine::JavaAs<std::string>(splitCacheClass_->Call("contentKey", {key}));
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[AdmobNative] khong doc duoc SplitNativeCache.contentKey(): ") + e.what());
        return {};
    }
}

void AdmobNative::DiscardNative(const std::string& key) {
    if (!IsNativeLoaded(key)) return;
    // The flag and load time are cleared here at once, so IsNativeLoaded turns false before the
    // queued discard has run on the UI thread.
    instance_->loadedByKey_[key] = false;
    instance_->loadedTimeByKey_.erase(key);
    if (JavaClassRef pool = splitCacheClass_) RunOnUiThread([pool, key] { pool->Call("discard", {key}); });
}

// The mark makes LoadInternal turn down loads for the key. A waiting retry is not cancelled; it is
// turned down when it fires.
void AdmobNative::SetOnScreen(const std::string& key, bool onScreen) {
    if (key.empty()) return;
    if (onScreen) {
        keysOnScreen_.insert(key);
    } else {
        keysOnScreen_.erase(key);
    }
}

bool AdmobNative::IsOnScreen(const std::string& key) { return !key.empty() && keysOnScreen_.count(key) > 0; }

// Pausing cancels the waiting retry, but a load already sent to Java continues and its result is
// still recorded. Resuming just removes the mark.
void AdmobNative::SetLoadPaused(const std::string& key, bool paused) {
    if (key.empty()) return;
    if (paused) {
        loadPausedKeys_.insert(key);
        if (instance_) instance_->CancelRetry(key);
    } else {
        loadPausedKeys_.erase(key);
    }
}

// With fromCache the loaded flag is not checked and Java is told to use its cached ad. If the show
// cannot start, onClosed runs straight away, so a caller that waits for the close is not left
// hanging.
void AdmobNative::ShowNativeFakeInter(const std::string& key, const std::string& placement, Callback onClosed,
                                      const FakeInterConfig& config, bool fromCache) {
    const auto fail = [&](const std::string& warning) {
        Engine::Debug::LogWarning(warning);
        if (onClosed) onClosed();
    };
    if (!instance_) return fail("[AdmobNative] chua Init()");
    if (!fromCache && !IsNativeLoaded(key)) return fail("[AdmobNative] chua co ad de show: " + key);
    // Without the activity class the ad goes through the manager's full-screen renderer, with the
    // config turned into a close plan. That path checks the loaded flag itself, even for a
    // fromCache call.
    if (!fakeInterClass_) {
        Engine::Debug::LogWarning(std::string("[AdmobNative] thieu ") + ExtModuleFolder +
                                  " -> fallback renderer cua AAR (layout theo Resources/" + FullScreenLayoutResource() +
                                  ")");
        ShowNativeFullScreen(key, placement, std::move(onClosed), BuildClosePlan(config), std::nullopt);
        return;
    }
    const std::string shown = placement.empty() ? key : placement;
    // The callback and the full-screen flag are set before the show is queued, so a close event or
    // a failure reported through Update finds them and can undo them.
    instance_->closeCallbackByKey_[key] = std::move(onClosed);
    AdsLibVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
    isShowingFullScreen_ = true;
    const bool landscape = IsLandscapeLayout();
    Engine::Debug::Log("[AdmobNative] ShowNativeFakeInter " + key + " countdown=" + std::to_string(config.countdownSeconds) +
                       " showRealClose=" + Flag(config.showRealClose) +
                       " turnonForceShowClose=" + Flag(config.turnonForceShowClose) +
                       " forceShowCloseDelay=" + std::to_string(config.forceShowCloseDelay) +
                       " hideCloseDuringDelay=" + Flag(config.hideCloseDuringDelay) + " fromCache=" + Flag(fromCache) +
                       " landscape=" + Flag(landscape) + " darkTheme=" + Flag(config.darkTheme));
    JavaClassRef activityClass = fakeInterClass_;
    RunOnUiThread(
        [activityClass, key, shown, config, fromCache, landscape] {
            // The theme has a try of its own because it is cosmetic: if it throws, the ad still
            // shows. An exception from show below reaches the guard in RunOnUiThread and ends the
            // show as failed.
            try {
                activityClass->Call("setDarkTheme", {config.darkTheme});
            } catch (const std::exception& e) {
                Engine::Debug::LogWarning(std::string("[AdmobNative] khong dat duoc theme native full man: ") + e.what());
            }
            activityClass->Call("show", {key, shown, config.countdownSeconds, config.showRealClose,
                                         config.turnonForceShowClose, config.forceShowCloseDelay,
                                         config.hideCloseDuringDelay, std::string(BridgeGameObjectName),
                                         std::string(CallbackMethod), fromCache, landscape});
        },
        key);
}

// Shows several loaded natives as one full-screen ad. The first key stands for the whole show: the
// close callback is stored under it, and a failure is reported with it. With fewer than two keys
// or no split support, the first key is shown alone.
void AdmobNative::ShowNativeSplitScreen(const std::vector<std::string>& keys, const std::string& placement,
                                        Callback onClosed, const FakeInterConfig& config,
                                        const TwoStepConfig& stepConfig) {
    if (keys.empty() || !instance_) {
        if (onClosed) onClosed();
        return;
    }
    if (!IsSplitScreenSupported() || keys.size() < 2) {
        ShowNativeFakeInter(keys.front(), placement, std::move(onClosed), config, false);
        return;
    }
    // Keys beyond MaxSplitCache are left out and keep their loaded flags. With three keys and a
    // limit of two, the third stays ready for another show.
    const std::vector<std::string> offered(keys.begin(), keys.begin() + std::min<size_t>(keys.size(), MaxSplitCache));
    // The offered keys count as used from here on, so they cannot be picked again during the show.
    // RestoreSplitKeys later gives the flag back to those whose ad is still in the pool.
    for (const std::string& k : offered) instance_->loadedByKey_[k] = false;
    const std::string& first = offered.front();
    instance_->closeCallbackByKey_[first] = std::move(onClosed);
    splitShowKey_ = first;
    splitShowKeys_ = offered;
    AdsLibVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
    isShowingFullScreen_ = true;
    const bool landscape = IsLandscapeLayout();
    std::string joined;
    for (const std::string& k : offered) joined += (joined.empty() ? "" : ",") + k;
    Engine::Debug::Log("[AdmobNative] ShowNativeSplitScreen " + joined + " countdown=" +
                       std::to_string(config.countdownSeconds) + " showRealClose=" + Flag(config.showRealClose) +
                       " turnonForceShowClose=" + Flag(config.turnonForceShowClose) +
                       " forceShowCloseDelay=" + std::to_string(config.forceShowCloseDelay) +
                       " hideCloseDuringDelay=" + Flag(config.hideCloseDuringDelay) + " twoStep=" +
                       Flag(stepConfig.enabled) + " stepCountdown=" + std::to_string(stepConfig.stepCountdownSeconds) +
                       " autoNextDelay=" + std::to_string(stepConfig.autoNextDelaySeconds) + " landscape=" +
                       Flag(landscape) + " darkTheme=" + Flag(config.darkTheme) + " splitLayoutB=" +
                       Flag(config.splitLayoutB));
    JavaClassRef fake = fakeInterClass_, screen = splitScreenClass_, pool = splitCacheClass_;
    RunOnUiThread(
        [fake, screen, pool, offered, placement, config, stepConfig, landscape] {
            try {
                fake->Call("setDarkTheme", {config.darkTheme});
            } catch (const std::exception& e) {
                Engine::Debug::LogWarning(std::string("[AdmobNative] khong dat duoc theme native full man: ") + e.what());
            }
            try {
                screen->Call("setSplitLayoutB", {config.splitLayoutB});
            } catch (const std::exception& e) {
                Engine::Debug::LogWarning(std::string("[AdmobNative] khong dat duoc kieu bo cuc man chia doi: ") +
                                          e.what());
            }
            // The pool is sized to the offered keys and emptied before the offers, so that it
            // holds this show's ads and nothing from an earlier one. Offering has to come before
            // show, which names only the first key.
            pool->Call("setCapacity", {static_cast<int32_t>(offered.size())});
            pool->Call("clear");
            for (const std::string& k : offered) pool->Call("offer", {k});
            screen->Call("show", {offered.front(), placement, config.countdownSeconds, config.showRealClose,
                                  config.turnonForceShowClose, config.forceShowCloseDelay, config.hideCloseDuringDelay,
                                  stepConfig.enabled, stepConfig.stepCountdownSeconds, stepConfig.autoNextDelaySeconds,
                                  std::string(BridgeGameObjectName), std::string(CallbackMethod), landscape});
        },
        first);
}

void AdmobNative::ShowNativeFullScreen(const std::string& key, const std::string& placement, Callback onClosed,
                                       const CloseButtonPlan& closePlan, std::optional<std::string> layoutResource) {
    ShowNativeInternal(key, placement, std::move(onClosed), closePlan,
                       layoutResource.value_or(FullScreenLayoutResource()), true, std::nullopt);
}

void AdmobNative::ShowNativeInline(const std::string& key, const std::string& placement, Callback onClosed,
                                   const CloseButtonPlan& closePlan, std::optional<std::string> layoutResource) {
    ShowNativeInternal(key, placement, std::move(onClosed), closePlan, layoutResource.value_or(layoutInlineResource),
                       false, std::nullopt);
}

void AdmobNative::ShowNativeCollapBanner(const std::string& key, const std::string& placement, Callback onClosed,
                                         const CloseButtonPlan& closePlan, bool showOverlay,
                                         std::optional<std::string> layoutResource) {
    ShowNativeInternal(key, placement, std::move(onClosed), closePlan, layoutResource.value_or(CollapLayoutResource()),
                       false, showOverlay);
}

// Common path of the full-screen, inline and collapsible shows. collapOverlay has three states: no
// value means the ad is not collapsible and gets no collapsible decorations, while true or false
// means it is, with the value passed on to ResolveCollapOverlay.
void AdmobNative::ShowNativeInternal(const std::string& key, const std::string& placement, Callback onClosed,
                                     const CloseButtonPlan& plan, const std::string& layoutResource, bool fullScreen,
                                     std::optional<bool> collapOverlay) {
    if (!instance_ || !IsNativeLoaded(key)) {
        Engine::Debug::LogWarning(!instance_ ? "[AdmobNative] chua Init()" : "[AdmobNative] chua co ad de show: " + key);
        if (onClosed) onClosed();
        return;
    }
    // The layout is built before any state changes, so if it fails the caller is told of the close
    // and there is no callback or flag to undo.
    const std::optional<std::string> layout = BuildLayoutJson(layoutResource, plan);
    if (!layout || layout->empty()) {
        if (onClosed) onClosed();
        return;
    }
    instance_->closeCallbackByKey_[key] = std::move(onClosed);
    const std::string shown = placement.empty() ? key : placement;
    if (fullScreen) {
        AdsLibVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
        isShowingFullScreen_ = true;
    }
    const std::string method = fullScreen ? "showNativeAdFullScreen" : "showNativeAdInline";
    JavaClassRef manager = javaManager_;
    RunOnUiThread([manager, method, key, json = *layout, shown] { manager->Call(method, {key, json, shown}); }, key);

    const std::string marker(CollapHideMarker);
    // The decorations are queued after the show call and carry no showKey, so if one throws, the
    // error is logged and the ad stays up without it.
    if (collapOverlay) {
        if (slideInClass_ && CollapSlideDurationMs > 0) {
            JavaClassRef c = slideInClass_;
            RunOnUiThread([c, marker] { c->Call("apply", {marker, CollapSlideDurationMs}); });
        }
        int32_t top = 0, bottom = 0;
        float height = 0.0f;
        if (overlayClass_ && ResolveCollapOverlay(*collapOverlay, top, bottom, height)) {
            JavaClassRef c = overlayClass_;
            const float inset = CollapPanelInsetXRatio();
            RunOnUiThread([c, marker, top, bottom, height, inset] {
                c->Call("show", {marker, top, bottom, height, CollapOverlayFadeMs, inset});
            });
        }
        if (adChoicesShiftClass_) {
            float x = 0.0f, y = 0.0f;
            CollapAdChoicesMargins(x, y);
            JavaClassRef c = adChoicesShiftClass_;
            RunOnUiThread([c, marker, x, y] { c->Call("apply", {marker, x, y}); });
        }
        // A negative gravity means that this layout has no setting of its own, so the body text is
        // left where the layout puts it.
        const int32_t gravity = CollapBodyGravityFor(layoutResource);
        if (bodyGravityClass_ && gravity >= 0) {
            JavaClassRef c = bodyGravityClass_;
            RunOnUiThread([c, marker, gravity] { c->Call("apply", {marker, gravity}); });
        }
        if (starRatingClass_) {
            JavaClassRef c = starRatingClass_;
            RunOnUiThread([c, marker, key] { c->Call("apply", {marker, key}); });
        }
        if (assetBackgroundClass_) {
            JavaClassRef c = assetBackgroundClass_;
            RunOnUiThread([c, marker, key] { c->Call("apply", {marker, key}); });
        }
        if (hideIconClass_) {
            JavaClassRef c = hideIconClass_;
            RunOnUiThread([c, marker] { c->Call("apply", {marker}); });
        }
    }
    if (!fullScreen && mediaFitClass_) {
        JavaClassRef c = mediaFitClass_;
        RunOnUiThread([c] { c->Call("applyOnScreen"); });
    }
}

// Shows an inline ad with a layout chosen by the caller and a close plan built for 0. It leaves
// the full-screen flag alone, so a tap on this ad sets the leave-game cause in OnAdEvent.
void AdmobNative::ShowNativeFixed(const std::string& key, const std::string& placement,
                                  const std::string& layoutResource, Callback onClosed) {
    if (!instance_ || !IsNativeLoaded(key)) {
        Engine::Debug::LogWarning("[AdmobNative] chua co ad de show FixedInScreen: " + key);
        if (onClosed) onClosed();
        return;
    }
    const std::optional<std::string> layout = BuildLayoutJson(layoutResource, BuildCollapClosePlan(0));
    if (!layout || layout->empty()) {
        if (onClosed) onClosed();
        return;
    }
    instance_->closeCallbackByKey_[key] = std::move(onClosed);
    const std::string shown = placement.empty() ? key : placement;
    JavaClassRef manager = javaManager_;
    RunOnUiThread([manager, key, json = *layout, shown] { manager->Call("showNativeAdInline", {key, json, shown}); },
                  key);
}

// Only asks Java to hide the ad. The close callback stays stored and runs when the dismissed event
// comes back.
void AdmobNative::HideNative(const std::string& key) {
    if (!instance_ || !javaManager_) return;
    JavaClassRef manager = javaManager_;
    RunOnUiThread([manager, key] { manager->Call("hideNativeAd", {key}); });
}

void AdmobNative::RemoveCollapOverlay() {
    if (JavaClassRef c = overlayClass_) RunOnUiThread([c] { c->Call("hide"); });
}

void AdmobNative::ApplyCollapVideoFix(const std::string& key) {
    if (JavaClassRef c = videoFixClass_) RunOnUiThread([c, key] { c->Call("apply", {key}); });
}

// Calls Java directly instead of queuing, because the answer is needed at once. A missing class or
// a failed call counts as no ad, so the key is loaded again rather than shown empty.
bool AdmobNative::PoolHasAd(const std::string& key) {
    if (!splitCacheClass_) return false;
    try {
        return Engine::JavaAs<bool>(splitCacheClass_->Call("hasAd", {key}));
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[AdmobNative] khong doc duoc SplitNativeCache.hasAd(): ") + e.what());
        return false;
    }
}

// Sets the flags of a finished split show from what the pool still holds. If A, B and C were
// offered and only C is left, C becomes loaded again and keeps its load time, while A and B lose
// both. Other keys are ignored, and clearing the list makes a second call for the same show do
// nothing.
void AdmobNative::RestoreSplitKeys(const std::string& key) {
    if (key != splitShowKey_ || splitShowKeys_.empty()) return;
    for (const std::string& k : splitShowKeys_) {
        const bool has = PoolHasAd(k);
        loadedByKey_[k] = has;
        if (!has) loadedTimeByKey_.erase(k);
    }
    splitShowKeys_.clear();
}

void AdmobNative::HandleClosed(const std::string& key) {
    isShowingFullScreen_ = false;
    auto it = closeCallbackByKey_.find(key);
    if (it == closeCallbackByKey_.end()) return;
    // The callback is moved out and erased before it runs, so it may show the same key again
    // without its new entry being removed, and a repeated close event finds nothing to call.
    Callback callback = std::move(it->second);
    closeCallbackByKey_.erase(it);
    if (callback) callback();
}

// Ends a show that failed, whether Java sent the event or the call itself threw. The ad may not
// have been used up, so the loaded flag follows the pool instead of simply dropping to false.
void AdmobNative::HandleDisplayFailed(const std::string& key, const std::string& error) {
    Engine::Debug::LogWarning("[AdmobNative] display failed " + key + " : " + error);
    const bool has = PoolHasAd(key);
    loadedByKey_[key] = has;
    if (!has) loadedTimeByKey_.erase(key);
    if (key == splitShowKey_ && splitCacheClass_) {
        // Starts at 0 so that a call that throws does not look like the negative size that turns
        // split layouts off. Once off, IsSplitScreenSupported stays false and later shows use a
        // single ad.
        int32_t size = 0;
        try {
            size = Engine::JavaAs<int32_t>(splitCacheClass_->Call("size"));
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning(std::string("[AdmobNative] khong doc duoc SplitNativeCache.size(): ") + e.what());
        }
        if (size < 0) {
            Engine::Debug::LogWarning("[AdmobNative] khong lay duoc ad ra khoi pool -> tat bo cuc nhieu native ca session");
            splitCacheSupported_ = false;
        }
    }
    RestoreSplitKeys(key);
    // Must come before HandleClosed, which clears the flag tested here. Restoring the keys also
    // comes first, so the close callback sees the right loaded flags if it starts another show.
    if (isShowingFullScreen_) AdsLibVariables::ClearShowAdsCause();
    HandleClosed(key);
}

void AdmobNative::OnAdEvent(const std::string& json) {
    std::string error;
    const std::optional<AdmobNativeEvent> ev = AdmobNativeEvent::Parse(json, error);
    if (!ev) {
        Engine::Debug::LogError("[AdmobNative] parse event loi: " + error + " | " + json);
        return;
    }
    const std::string& name = ev->event;
    const std::string& key = ev->data.AdUnitName;
    if (name == "OnAdProviderInited") {
        // Set before the event is raised, so a handler that calls WhenInited again runs at once
        // instead of waiting for an event that may not come twice.
        isInited_ = true;
        OnProviderInited().Invoke();
    } else if (name == "OnAdLoaded") {
        FinishLoad(key);
        CancelRetry(key);
        // The flag, retry count and load time are updated before listeners are told, so a listener
        // can show the ad or read its age straight away.
        loadedByKey_[key] = true;
        retryCountByKey_[key] = 0;
        loadedTimeByKey_[key] = Engine::Time::realtimeSinceStartup();
        OnAdLoadedEvent().Invoke(key);
    } else if (name == "OnAdLoadFailed") {
        FinishLoad(key);
        // With keepLoadedAd on, a failed reload leaves the flag of the earlier ad alone, and the
        // log line notes that it can still be shown.
        if (!KeepLoadedFor(key)) loadedByKey_[key] = false;
        Engine::Debug::LogWarning("[AdmobNative] load failed " + key + " : " + ev->data.AdLoadError +
                                  (IsNativeLoaded(key) ? " (van con ad cu de show)" : ""));
        OnAdLoadFailedEvent().Invoke(key, ev->data.AdLoadError);
        ScheduleRetry(key);
    } else if (name == "OnAdDisplay" || name == "OnAdDisplayed") {
        OnAdDisplayedEvent().Invoke(key);
    } else if (name == "OnAdClicked") {
        // A tap on an inline ad can send the player out of the game, so the cause is recorded
        // here. Full-screen shows already recorded it when they started.
        if (!isShowingFullScreen_) AdsLibVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
        OnAdClickedEvent().Invoke(key);
    } else if (name == "OnAdDismissed" && key.empty()) {
        Engine::Debug::Log("[AdmobNative] pool bi destroy het -> ha co loaded cua tat ca key");
        for (auto& [k, loaded] : loadedByKey_) loaded = false;
        loadedTimeByKey_.clear();
        isShowingFullScreen_ = false;
    } else if (name == "OnAdDismissed") {
        if (!KeepLoadedFor(key)) loadedByKey_[key] = false;
        // Overrides the flag set above with the state of the pool when the key led a split show.
        // It runs before the close callback, which may look for the next ad to show.
        RestoreSplitKeys(key);
        HandleClosed(key);
        OnAdDismissedEvent().Invoke(key);
    } else if (name == "OnAdDisplayFailed") {
        HandleDisplayFailed(key, ev->data.AdError);
    } else if (name == "OnAdRevenue") {
        TrackRevenue(ev->data);
    }
}

void AdmobNative::TrackRevenue(const AdmobNativeEventData& data) {
    // isfinite is tested separately because NaN < 0.0 is false and would slip past the sign check.
    // A revenue of exactly 0 is accepted and reported.
    if (!data.hasRevenue || !std::isfinite(data.AdRevenue) || data.AdRevenue < 0.0) {
        Engine::Debug::LogWarning("[AdmobNative] doanh thu khong hop le -> bo qua: " + data.AdUnitName);
        return;
    }
    const std::string currency = data.AdRevenueCurrency.empty() ? "USD" : data.AdRevenueCurrency;
    const std::string network = data.AdNetworkName.empty() ? "Google AdMob" : data.AdNetworkName;
    const std::string unit = data.AdUnitId.empty() ? data.AdUnitName : data.AdUnitId;
    const std::string format = data.AdFormat.empty() ? data.AdType : data.AdFormat;
    AnalyticsLogMgr::AttributionTrackRevenue(data.AdRevenue, currency, network, unit, data.Placement);
    AnalyticsLogMgr::AnalyticsTrackRevenue(data.AdRevenue, currency, network, unit, format);
}

// Clears the full-screen flag one second after focus returns, in case no close event does it. Each
// return restarts the wait: focus regained at 0 s and again at 0.6 s clears the flag at 1.6 s. The
// close callback is not touched and still waits for its event.
void AdmobNative::OnFocusChanged(bool focused) {
    if (!focused || !isShowingFullScreen_) return;
    AdsTimerExtension::SafeKill(resumeTimer_);
    resumeTimer_ = AdsTimer::DelayedCall(this, 1.0f, [] { isShowingFullScreen_ = false; });
}

void AdmobNative::OnDestroy() {
    Engine::ApplicationFocus::onFocusChanged().Remove(this, &AdmobNative::OnFocusChanged);
    // An object that is not the current instance just unsubscribes, so destroying it does not shut
    // down the Java manager in use.
    if (instance_ != this) return;
    instance_ = nullptr;
    if (!javaManager_) return;
    try {
        javaManager_->Call("destroy");
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[AdmobNative] destroy loi: ") + e.what());
    }
}

void AdmobNative::ResetForTesting() {
    // Waits for queued Java actions first, so none of them can add a failed show or use a handle
    // after the reset. The instance is destroyed before the handles are cleared because OnDestroy
    // still calls Java through javaManager_.
    JavaBridge::WaitForUiThread();
    if (instance_) Engine::Object::DestroyImmediate(instance_->gameObject());
    instance_ = nullptr;
    isInited_ = isShowingFullScreen_ = false;
    splitCacheSupported_ = true;
    splitShowKey_.clear();
    splitShowKeys_.clear();
    keysOnScreen_.clear();
    loadPausedKeys_.clear();
    activity_ = javaManager_ = nullptr;
    fakeInterClass_ = splitCacheClass_ = splitScreenClass_ = hideIconClass_ = slideInClass_ = videoFixClass_ =
        overlayClass_ = adChoicesShiftClass_ = bodyGravityClass_ = starRatingClass_ = assetBackgroundClass_ =
            mediaFitClass_ = nullptr;
    OnProviderInited().Clear();
    OnAdLoadedEvent().Clear();
    OnAdLoadFailedEvent().Clear();
    OnAdDisplayedEvent().Clear();
    OnAdClickedEvent().Clear();
    OnAdDismissedEvent().Clear();
    std::lock_guard lock(failedShowsMutex_);
    failedShows_.clear();
}

} // namespace LibAds
