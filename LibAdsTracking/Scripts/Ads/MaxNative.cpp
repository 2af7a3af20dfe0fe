/*
 * Loads and shows native ads through a Java class, with separate state for each key. LoadNative
 * asks Java for an ad, and the answers return as JSON to OnAdEvent, which updates the flags, plans
 * retries and ends shows. A show first registers its close callback and then posts the Java call
 * to the UI thread; if that call throws, the key is queued under a lock and Update closes the
 * show. EnsureInit must have created the single instance before loads or shows can work, while
 * pause and on-screen marks do not need it.
 */
#include "LibAdsTracking/Scripts/Ads/MaxNative.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Debug.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Services/ApplicationFocus.h"
#include "Engine/Services/JavaBridge.h"
#include "Engine/Services/SceneMessages.h"
#include "LibAdsTracking/Scripts/Ads/AdmobNative.h"
#include "LibAdsTracking/Scripts/Ads/Applovin.h"
#include "LibAdsTracking/Scripts/Ads/MaxNativeEvent.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "LibAdsTracking/Scripts/Core/AdsLibConfig.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"

namespace LibAds {
namespace {

using Engine::JavaBridge;
using Engine::JavaValue;

const char* Flag(bool b) { return b ? "True" : "False"; }

// Puts the separator between entries only, so keys a and b with "," give "a,b" and a single key
// stays as it is.
std::string Join(const std::vector<std::string>& keys, const char* separator) {
    std::string out;
    for (size_t i = 0; i < keys.size(); ++i) out += (i ? separator : "") + keys[i];
    return out;
}

std::string CloseValues(const FakeInterConfig& c) {
    return " countdown=" + std::to_string(c.countdownSeconds) + " showRealClose=" + Flag(c.showRealClose) +
           " turnonForceShowClose=" + Flag(c.turnonForceShowClose) +
           " forceShowCloseDelay=" + std::to_string(c.forceShowCloseDelay) +
           " hideCloseDuringDelay=" + Flag(c.hideCloseDuringDelay);
}

// What the placement engine sees of the bridge: natives of this network start once it runs.
class MaxNativeEntry : public NativeBridge {
public:
    // Nothing is queued: the action runs at once, or is dropped for good when the bridge cannot
    // run.
    void WhenInited(std::function<void()> action) override {
        if (action && MaxNative::IsSupported()) action();
    }
    void Init(int) override { MaxNative::EnsureInit(); }
    bool IsShowingFullScreen() const override { return MaxNative::IsShowingFullScreen(); }
};

} // namespace

// The event is created on first use, so listeners can subscribe before the bridge instance exists.
Engine::Event<const std::string&>& MaxNative::OnAdLoadedEvent() {
    static Engine::Event<const std::string&> e;
    return e;
}
Engine::Event<const std::string&>& MaxNative::OnAdExpiredEvent() {
    static Engine::Event<const std::string&> e;
    return e;
}

// Binds the callback name, which EnsureInit later hands to Java, to OnAdEvent, and makes this
// bridge reachable for the placement engine.
void MaxNative::Register() {
    Engine::SceneMessages::Register<MaxNative>(CallbackMethod, &MaxNative::OnAdEvent);
    NativeBridge::Applovin() = std::make_shared<MaxNativeEntry>();
}

// Not a plain query: the first call starts the bridge. The result is false when the Java class or
// the activity could not be obtained.
bool MaxNative::IsSupported() {
    EnsureInit();
    return instance_ != nullptr;
}

void MaxNative::EnsureInit() {
    // Marked before the attempt, so a failed start is not repeated on later calls and its error is
    // logged only once.
    if (initTried_) return;
    initTried_ = true;
    try {
        javaClass_ = JavaBridge::FindClass(JavaClass);
    } catch (const std::exception&) {
        javaClass_ = nullptr;
        Engine::Debug::LogError(std::string("[MaxNative] khong tim thay lop Java ") + JavaClass +
                                " -> native MAX khong chay, cho dat rot xuong backfill. Kiem tra " +
                                AdmobNative::ExtModuleFolder + " co trong build.");
        return;
    }
    try {
        activity_ = Engine::JavaAs<JavaClassRef>(JavaBridge::GetStatic(AdmobNative::JavaPlayerClass, "currentActivity"));
    } catch (const std::exception& e) {
        activity_ = nullptr;
        Engine::Debug::LogError(std::string("[MaxNative] init failed: ") + e.what());
        return;
    }
    try {
        Engine::GameObject* go = Engine::GameObject::Create(BridgeGameObjectName);
        // The object survives scene changes, and with it the load flags, timers and close
        // callbacks kept on the instance.
        Engine::Object::DontDestroyOnLoad(go);
        // Set before configure is called, so the receiver of the callbacks exists by the time Java
        // learns its name.
        instance_ = go->AddComponent<MaxNative>();
        Engine::ApplicationFocus::onFocusChanged().Add(instance_, &MaxNative::OnFocusChanged);
        javaClass_->Call("configure", {std::string(BridgeGameObjectName), std::string(CallbackMethod)});
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("[MaxNative] init failed: ") + e.what());
    }
}

// --- Loads ---

void MaxNative::LoadNative(const std::string& key, const std::string& adUnitId) {
    // A request refused by one of the checks below is dropped, not queued; the caller has to ask
    // again.
    MaxNative* self = instance_;
    if (!self || AdsLibConfig::IsOffAds) return;
    if (adUnitId.empty()) {
        Engine::Debug::LogWarning("[MaxNative] khong co ad unit id cho " + key);
        return;
    }
    // Clearing either mark does not start a load by itself, so whoever clears it must also request
    // the next ad.
    if (loadPausedKeys_.count(key) || keysOnScreen_.count(key)) {
        Engine::Debug::Log("[MaxNative] luong dang show quang cao, hoan load: " + key);
        return;
    }
    // Allows one request per key at a time. The flag falls when the ad loads, when the load fails
    // or when the time-out runs.
    if (self->loadingByKey_[key]) {
        Engine::Debug::Log("[MaxNative] dang load do dang, bo qua request moi: " + key);
        return;
    }
    // Flag, id and time-out are in place before Java is called: the answer has something to clear,
    // and a retry can find the ad unit id again.
    self->loadingByKey_[key] = true;
    self->adUnitIdByKey_[key] = adUnitId;
    self->StartLoadTimeout(key);
    Engine::Debug::Log("[MaxNative] goi load Native " + adUnitId + " (" + key + ")");
    try {
        javaClass_->Call("load", {key, adUnitId});
    } catch (const std::exception& e) {
        // A load that cannot even be asked for fails now instead of holding the key for the time-out.
        Engine::Debug::LogWarning("[MaxNative] goi load loi " + key + " : " + e.what());
        self->FinishLoad(key);
        self->ScheduleRetry(key);
    }
}

// Covers the case where Java never answers, which would otherwise block the key for good behind
// its loading flag. An ad that arrives after the time-out is still accepted, and OnAdLoaded then
// cancels the retry planned here.
void MaxNative::StartLoadTimeout(const std::string& key) {
    loadTimeoutByKey_.Start(key, this, loadTimeout, [this, key] {
        if (!loadingByKey_[key]) return;
        Engine::Debug::LogWarning("[MaxNative] load qua " + std::to_string(static_cast<int>(loadTimeout)) +
                                  "s khong co callback: " + key);
        loadingByKey_[key] = false;
        ScheduleRetry(key);
    });
}

// Ends a request in both places: the flag lets the next load through, and the time-out stops
// waiting for an answer that has come.
void MaxNative::FinishLoad(const std::string& key) {
    loadingByKey_[key] = false;
    loadTimeoutByKey_.Cancel(key);
}

// The delay grows by one base step per failure in a row, up to the maximum. With a base of 10 and
// a maximum of 60 seconds, the third failure would wait 30 and the eighth 60. A successful load
// sets the count back to zero.
void MaxNative::ScheduleRetry(const std::string& key) {
    CancelRetry(key);
    const int n = ++retryCountByKey_[key];
    const float delay = std::min(retryDelayBase * static_cast<float>(n), retryDelayMax);
    // The retry goes through LoadNative and meets all its checks again, so one that fires while
    // the key is paused or on screen is dropped.
    retryRoutineByKey_.Start(key, this, delay, [this, key] {
        if (auto it = adUnitIdByKey_.find(key); it != adUnitIdByKey_.end()) LoadNative(key, it->second);
    });
}

void MaxNative::CancelRetry(const std::string& key) { retryRoutineByKey_.Cancel(key); }

bool MaxNative::IsNativeLoaded(const std::string& key) {
    if (!instance_ || key.empty()) return false;
    // Uses find rather than the index operator, so that asking about an unknown key does not add
    // an entry for it.
    auto it = instance_->loadedByKey_.find(key);
    return it != instance_->loadedByKey_.end() && it->second;
}

bool MaxNative::IsNativeLoading(const std::string& key) {
    if (!instance_) return false;
    auto it = instance_->loadingByKey_.find(key);
    return it != instance_->loadingByKey_.end() && it->second;
}

// An empty result stands for no instance, an empty key or a failed Java call; callers cannot tell
// these apart.
std::string MaxNative::GetNativeContentKey(const std::string& key) {
    if (!instance_ || key.empty()) return {};
    try {
        return Engine::JavaAs<std::string>(javaClass_->Call("contentKey", {key}));
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[MaxNative] khong doc duoc contentKey(): ") + e.what());
        return {};
    }
}

void MaxNative::DiscardNative(const std::string& key) {
    if (!IsNativeLoaded(key)) return;
    // Cleared before the Java call, so the ad no longer counts as loaded even if discard throws.
    instance_->loadedByKey_[key] = false;
    try {
        javaClass_->Call("discard", {key});
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("[MaxNative] goi discard loi " + key + " : " + e.what());
    }
}

// The marks form a set, not a counter: marking a key twice and clearing it once leaves it off
// screen.
void MaxNative::SetOnScreen(const std::string& key, bool onScreen) {
    if (key.empty()) return;
    if (onScreen) {
        keysOnScreen_.insert(key);
    } else {
        keysOnScreen_.erase(key);
    }
}

bool MaxNative::IsOnScreen(const std::string& key) { return !key.empty() && keysOnScreen_.count(key) > 0; }

// Pausing also cancels a waiting retry, but a request already sent to Java carries on and its ad
// is accepted. Resuming only lifts the block and starts no load.
void MaxNative::SetLoadPaused(const std::string& key, bool paused) {
    if (key.empty()) return;
    if (paused) {
        loadPausedKeys_.insert(key);
        if (instance_) instance_->CancelRetry(key);
    } else {
        loadPausedKeys_.erase(key);
    }
}

// --- Shows ---

void MaxNative::RunOnUiThread(std::function<void()> action) {
    if (!action) return;
    // Without an activity the action runs directly on the calling thread.
    if (!activity_) {
        action();
        return;
    }
    JavaBridge::RunOnUiThread(std::move(action));
}

// An exception on the UI thread must not escape there, and the game's state must not be changed
// from there. The key is therefore put in a locked queue, and Update ends the show. The pointer in
// what is kept until the call runs, so it must point to text that lives that long, such as a
// literal.
void MaxNative::RunShowOnUiThread(const char* what, std::function<void()> call, const std::string& failedKey) {
    RunOnUiThread([what, call = std::move(call), failedKey] {
        try {
            call();
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[MaxNative] goi ") + what + " loi: " + e.what());
            std::lock_guard lock(failedShowMutex_);
            failedShowKeys_.push_back(failedKey);
            // Raised under the lock together with the push, while Update can read it without
            // locking to skip frames with nothing to do.
            ++failedShowCount_;
        }
    });
}

// A failure is only logged, so the show that follows still opens, with whatever theme Java had
// before.
void MaxNative::SendFullscreenTheme(bool dark) {
    if (!javaClass_) return;
    try {
        javaClass_->Call("setDarkTheme", {dark});
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[MaxNative] khong dat duoc theme native full man: ") + e.what());
    }
}

// Like the theme, a preference whose failure does not stop the show.
void MaxNative::SendSplitLayout(bool layoutB) {
    if (!javaClass_) return;
    try {
        javaClass_->Call("setSplitLayoutB", {layoutB});
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[MaxNative] khong dat duoc kieu bo cuc man chia doi: ") + e.what());
    }
}

// Each key of the show gets a copy of the callback and a pointer to the same key list, so an event
// naming any one of them can end the whole show. The keys are also taken off the view list, which
// makes this a full-screen show unless the caller adds them back.
void MaxNative::RegisterShow(const std::vector<std::string>& keys, Callback onClosed) {
    auto group = std::make_shared<std::vector<std::string>>(keys);
    for (const std::string& k : keys) {
        closeCallbackByKey_[k] = onClosed;
        showKeysByKey_[k] = group;
        viewKeys_.erase(k);
    }
}

// Returns a copy, so callers may erase the stored entries while they walk it. A key without a
// registered show stands for itself.
std::vector<std::string> MaxNative::ShowKeysOf(const std::string& key) const {
    auto it = showKeysByKey_.find(key);
    if (it != showKeysByKey_.end() && it->second) return *it->second;
    return {key};
}

// A show registered with an empty callback does not count as open here.
bool MaxNative::HasOpenShow(const std::string& key) {
    return instance_ && instance_->closeCallbackByKey_.count(key) && instance_->closeCallbackByKey_[key];
}

void MaxNative::ShowNativeFakeInter(const std::string& key, const std::string& placement, Callback onClosed,
                                    const FakeInterConfig& config) {
    // With no ad to show, the close callback runs at once, so the caller's flow continues as if
    // the show had ended.
    if (!IsNativeLoaded(key)) {
        Engine::Debug::LogWarning("[MaxNative] chua co ad de show: " + key);
        if (onClosed) onClosed();
        return;
    }
    const std::string where = placement.empty() ? key : placement;
    // Registered before the Java call is posted, so a close or failure event finds the callback
    // however early it arrives.
    instance_->RegisterShow({key}, std::move(onClosed));
    AdsLibVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
    isShowingFullScreen_ = true;
    const bool landscape = AdmobNative::IsLandscapeLayout();
    Engine::Debug::Log("[MaxNative] goi show Native " + key + " (" + where + ")" + CloseValues(config) +
                       " landscape=" + Flag(landscape) + " darkTheme=" + Flag(config.darkTheme));
    JavaClassRef cls = javaClass_;
    // The lambda may run after this method has returned, so it holds its own copies of the class
    // reference, key and settings.
    RunShowOnUiThread("showFakeInter", [cls, key, where, config, landscape] {
        // Sent on the same thread right before the show, so the screen opens with this show's
        // theme and not that of an earlier one.
        SendFullscreenTheme(config.darkTheme);
        cls->Call("showFakeInter", {key, where, config.countdownSeconds, config.showRealClose,
                                    config.turnonForceShowClose, config.forceShowCloseDelay, config.hideCloseDuringDelay,
                                    std::string(BridgeGameObjectName), std::string(CallbackMethod), landscape});
    }, key);
}

void MaxNative::ShowNativeSplitScreen(const std::vector<std::string>& keys, const std::string& placement,
                                      Callback onClosed, const FakeInterConfig& config, const TwoStepConfig& stepConfig) {
    if (keys.empty()) {
        if (onClosed) onClosed();
        return;
    }
    // A single requested key takes the ordinary full-screen path, where the two-step settings and
    // the split layout do not apply.
    if (keys.size() == 1) {
        ShowNativeFakeInter(keys[0], placement, std::move(onClosed), config);
        return;
    }
    // Only loaded keys take part. If B of A, B and C has no ad, the show goes on with A and C;
    // even one remaining key still uses the split call, because the single-key path depends on how
    // many were requested.
    std::vector<std::string> kept;
    for (const std::string& k : keys) {
        if (IsNativeLoaded(k)) kept.push_back(k);
    }
    if (kept.empty()) {
        Engine::Debug::LogWarning("[MaxNative] chua co ad de show: " + Join(keys, ","));
        if (onClosed) onClosed();
        return;
    }
    const std::string where = placement.empty() ? kept[0] : placement;
    instance_->RegisterShow(kept, std::move(onClosed));
    AdsLibVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
    isShowingFullScreen_ = true;
    const bool landscape = AdmobNative::IsLandscapeLayout();
    Engine::Debug::Log("[MaxNative] goi show split Native " + Join(kept, ",") + " (" + where + ")" +
                       CloseValues(config) + " twoStep=" + Flag(stepConfig.enabled) +
                       " stepCountdown=" + std::to_string(stepConfig.stepCountdownSeconds) +
                       " autoNextDelay=" + std::to_string(stepConfig.autoNextDelaySeconds) + " landscape=" +
                       Flag(landscape) + " darkTheme=" + Flag(config.darkTheme) + " splitLayoutB=" +
                       Flag(config.splitLayoutB));
    JavaClassRef cls = javaClass_;
    // Java receives the keys as one string with a line break between them, so a key must not
    // contain one.
    const std::string joined = Join(kept, "\n");
    RunShowOnUiThread("showSplit", [cls, joined, where, config, stepConfig, landscape] {
        SendFullscreenTheme(config.darkTheme);
        SendSplitLayout(config.splitLayoutB);
        cls->Call("showSplit", {joined, where, config.countdownSeconds, config.showRealClose, config.turnonForceShowClose,
                                config.forceShowCloseDelay, config.hideCloseDuringDelay, stepConfig.enabled,
                                stepConfig.stepCountdownSeconds, stepConfig.autoNextDelaySeconds,
                                std::string(BridgeGameObjectName), std::string(CallbackMethod), landscape});
    }, kept[0]);
}

// Common start of the shows that place a view over the game. Whenever it returns nothing it has
// already run the close callback, so the caller just returns. An empty placement is replaced by
// the key in the caller's own variable.
std::optional<std::string> MaxNative::PrepareViewShow(const std::string& key, std::string& placement, Callback onClosed,
                                                      const std::string& layoutResource, const CloseButtonPlan& plan) {
    if (!IsNativeLoaded(key)) {
        Engine::Debug::LogWarning("[MaxNative] chua co ad de show: " + key);
        if (onClosed) onClosed();
        return std::nullopt;
    }
    auto layout = AdmobNative::BuildLayoutJson(layoutResource, plan);
    if (!layout || layout->empty()) {
        if (onClosed) onClosed();
        return std::nullopt;
    }
    if (placement.empty()) placement = key;
    instance_->RegisterShow({key}, std::move(onClosed));
    // Must follow RegisterShow, which removes the key from this set. Membership tells HandleClosed
    // that the end of this show does not end a full-screen one.
    instance_->viewKeys_.insert(key);
    return layout;
}

void MaxNative::ShowNativeCollapBanner(const std::string& key, const std::string& placement, Callback onClosed,
                                       const CloseButtonPlan& plan, bool showOverlay, const std::string& layoutResource) {
    // An empty name selects the default layout. The body gravity further down is taken from the
    // resource chosen here, not from the argument.
    const std::string resource = layoutResource.empty() ? AdmobNative::CollapLayoutResource() : layoutResource;
    std::string where = placement;
    const auto layout = PrepareViewShow(key, where, std::move(onClosed), resource, plan);
    if (!layout) return;
    float marginX = 0, marginY = 0;
    AdmobNative::CollapAdChoicesMargins(marginX, marginY);
    int32_t overlayTop = 0, overlayBottom = 0;
    float overlayHeight = 0;
    const bool overlay = AdmobNative::ResolveCollapOverlay(showOverlay, overlayTop, overlayBottom, overlayHeight);
    const float insetX = AdmobNative::CollapPanelInsetXRatio();
    const int32_t bodyGravity = AdmobNative::CollapBodyGravityFor(resource);
    Engine::Debug::Log("[MaxNative] goi show collapsible Native " + key + " (" + where + ") overlay=" + Flag(overlay));
    JavaClassRef cls = javaClass_;
    const std::string json = *layout;
    RunShowOnUiThread("showCollap", [=] {
        cls->Call("showCollap", {key, where, json, std::string(AdmobNative::CollapHideMarker),
                                 AdmobNative::CollapSlideDurationMs, overlay, overlayTop, overlayBottom, overlayHeight,
                                 AdmobNative::CollapOverlayFadeMs, insetX, marginX, marginY, bodyGravity});
    }, key);
}

void MaxNative::ShowNativeFixed(const std::string& key, const std::string& placement, const std::string& layoutResource,
                                Callback onClosed) {
    std::string where = placement;
    // The close callback is moved into the helper, so it must not be used here afterwards; on
    // failure it has already run.
    const auto layout = PrepareViewShow(key, where, std::move(onClosed), layoutResource, AdmobNative::BuildCollapClosePlan(0));
    if (!layout) return;
    Engine::Debug::Log("[MaxNative] goi show FixedInScreen Native " + key + " (" + where + ") layout=" + layoutResource);
    JavaClassRef cls = javaClass_;
    const std::string json = *layout;
    RunShowOnUiThread("showFixed", [cls, key, where, json] { cls->Call("showFixed", {key, where, json}); }, key);
}

void MaxNative::HideNative(const std::string& key) {
    if (!instance_ || key.empty()) return;
    // Dropped before Java is asked to hide the view, so hiding from code does not run the close
    // callback, even if Java then reports a dismissal. The view mark stays, so such a report
    // leaves the full-screen flag alone.
    instance_->closeCallbackByKey_.erase(key);
    instance_->showKeysByKey_.erase(key);
    JavaClassRef cls = javaClass_;
    RunOnUiThread([cls, key] {
        try {
            cls->Call("hideView", {key});
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[MaxNative] goi hideView loi: ") + e.what());
        }
    });
}

// --- Closing ---

void MaxNative::HandleClosed(const std::string& key) {
    // erase returns zero when the key was not a view, which means that a full-screen show has
    // ended.
    if (viewKeys_.erase(key) == 0) isShowingFullScreen_ = false;
    Callback callback;
    for (const std::string& k : ShowKeysOf(key)) {
        auto it = closeCallbackByKey_.find(k);
        if (it != closeCallbackByKey_.end()) {
            // The group shares one callback, so the first non-empty copy is taken and the others
            // are discarded: closing a split show of A and B notifies the caller once.
            if (it->second && !callback) callback = std::move(it->second);
            closeCallbackByKey_.erase(it);
        }
        showKeysByKey_.erase(k);
    }
    // Runs last, when the old entries are gone, so a callback that opens a new show under the same
    // key does not have its registration erased.
    if (callback) callback();
}

// Full-screen shows set the leave reason before they are posted, so a failed one must take it
// back. It is reset only if it still says ShowAds, so another reason set in the meantime is kept,
// and views leave it untouched.
void MaxNative::HandleShowFailed(const std::string& key) {
    if (!viewKeys_.count(key) && AdsLibVariables::causeLeaveGame == CauseLeaveGame::ShowAds) {
        AdsLibVariables::causeLeaveGame = CauseLeaveGame::None;
    }
    HandleClosed(key);
}

// When Java cannot be asked, the ad counts as gone, so the key is not offered for a show without
// proof.
bool MaxNative::IsInJavaPool(const std::string& key) const {
    try {
        return Engine::JavaAs<bool>(javaClass_->Call("isLoaded", {key}));
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning(std::string("[MaxNative] khong hoi duoc isLoaded(): ") + e.what());
        return false;
    }
}

void MaxNative::Update() {
    // One failed show call per frame, in the order they failed.
    if (failedShowCount_.load() == 0) return;
    std::string key;
    {
        // The lock covers only the queue access. It is released before HandleShowFailed, whose
        // callback may start another show and could otherwise meet a lock still held.
        std::lock_guard lock(failedShowMutex_);
        if (failedShowKeys_.empty()) return;
        key = std::move(failedShowKeys_.front());
        failedShowKeys_.pop_front();
        --failedShowCount_;
    }
    HandleShowFailed(key);
}

// --- Events ---

void MaxNative::OnAdEvent(const std::string& json) {
    std::string error;
    // Text that cannot be parsed is logged and dropped. Events without a name or key are ignored
    // silently, and an unknown name falls through the chain below without effect.
    const auto ev = MaxNativeEvent::Parse(json, error);
    if (!ev) {
        Engine::Debug::LogError("[MaxNative] parse event loi: " + error + " | " + json);
        return;
    }
    if (ev->event.empty()) return;
    const MaxNativeEventData& d = ev->data;
    const std::string& key = d.AdUnitName;
    if (key.empty()) return;
    const std::string& name = ev->event;
    if (name == "OnAdLoaded") {
        // All state is settled before the event is raised, so a listener that checks or shows the
        // key at once finds it loaded, with no retry pending.
        FinishLoad(key);
        CancelRetry(key);
        loadedByKey_[key] = true;
        retryCountByKey_[key] = 0;
        Engine::Debug::Log("[MaxNative] load XONG Native " + d.AdUnitId + " (" + key + ")");
        OnAdLoadedEvent().Invoke(key);
    } else if (name == "OnAdLoadFailed") {
        FinishLoad(key);
        Engine::Debug::Log("[MaxNative] load LOI Native " + d.AdUnitId + " (" + key + ") : " + d.AdLoadError);
        ScheduleRetry(key);
    } else if (name == "OnAdExpired") {
        Engine::Debug::Log("[MaxNative] Native het han " + d.AdUnitId + " (" + key + ")");
        // Only the flag and the listeners are served here; no replacement is requested, so a
        // listener that wants one must load it.
        loadedByKey_[key] = false;
        OnAdExpiredEvent().Invoke(key);
    } else if (name == "OnAdDisplayFailed") {
        Engine::Debug::Log("[MaxNative] show LOI Native " + key);
        // Asks Java which ads of the group are still available, since a failed show need not have
        // used them all. This must come before HandleShowFailed, which erases the group list.
        for (const std::string& k : ShowKeysOf(key)) loadedByKey_[k] = IsInJavaPool(k);
        HandleShowFailed(key);
    } else if (name == "OnAdDismissed") {
        Engine::Debug::Log("[MaxNative] da dong Native " + key);
        HandleClosed(key);
    } else if (name == "OnAdClicked") {
        // During a full-screen show the reason was already set when the show began, so only clicks
        // on views need it here.
        if (!isShowingFullScreen_) AdsLibVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
    } else if (name == "OnAdRevenue") {
        // A missing, infinite, not-a-number or negative amount would distort the totals and is
        // dropped; zero passes.
        if (!d.hasRevenue || !std::isfinite(d.Revenue) || d.Revenue < 0) {
            Engine::Debug::LogWarning("[MaxNative] doanh thu khong hop le -> bo qua: " + key);
            return;
        }
        Applovin::TrackRevenue(d.Revenue, d.NetworkName, d.AdUnitId, d.AdFormat, d.Placement);
    }
}

// Fallback for a full-screen show whose close event does not arrive: one second after the game
// regains focus, the flag is cleared so it cannot stay set. An earlier timer is stopped first, so
// repeated focus changes restart the wait.
void MaxNative::OnFocusChanged(bool focused) {
    if (!focused || !isShowingFullScreen_) return;
    AdsTimerExtension::SafeKill(resumeTimer_);
    resumeTimer_ = AdsTimer::DelayedCall(this, 1.0f, [] { isShowingFullScreen_ = false; });
}

void MaxNative::OnDestroy() {
    Engine::ApplicationFocus::onFocusChanged().Remove(this, &MaxNative::OnFocusChanged);
    // Compared first, so destroying a different component does not drop the active instance.
    if (instance_ == this) instance_ = nullptr;
}

void MaxNative::ResetForTesting() {
    // Must come first: a posted show still running could use the class reference or add to the
    // failure queue while they are being cleared.
    JavaBridge::WaitForUiThread();
    if (instance_) Engine::Object::DestroyImmediate(instance_->gameObject());
    instance_ = nullptr;
    initTried_ = isShowingFullScreen_ = false;
    javaClass_ = activity_ = nullptr;
    keysOnScreen_.clear();
    loadPausedKeys_.clear();
    {
        std::lock_guard lock(failedShowMutex_);
        failedShowKeys_.clear();
        failedShowCount_ = 0;
    }
    OnAdLoadedEvent().Clear();
    OnAdExpiredEvent().Clear();
}

} // namespace LibAds
