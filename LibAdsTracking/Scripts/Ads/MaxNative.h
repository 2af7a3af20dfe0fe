#pragma once
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "LibAdsTracking/Scripts/Ads/NativeShowPlans.h"
#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"
#include "LibAdsTracking/Scripts/Utils/KeyedAdsTimers.h"

namespace Engine {
class JavaObject;
}

namespace LibAds {

// The bridge to the phone's native-ad module of the "Applovin" network (one Java class of static
// calls). It keeps per slot key whether an ad is loaded or loading, guards each load with a
// time-out and retries failed loads after a growing delay, shows loaded keys full screen (one ad,
// or several on a split screen) or as a view, and runs each show's close callback once.
// Everything runs on the main thread except the theme, layout, show and hide calls, which are
// posted to the UI thread; a show call that throws there is closed on the main thread, one per
// frame, in the order they failed.
class MaxNative : public Engine::Behaviour {
public:
    using Callback = std::function<void()>;

    static constexpr const char* JavaClass = "com.vorn.ads.ext.MaxNativeAds";
    static constexpr const char* CallbackMethod = "OnAdEvent";
    static constexpr const char* BridgeGameObjectName = "MaxNativeBridge";

    static inline float loadTimeout = 60.0f;
    static inline float retryDelayBase = 5.0f;
    static inline float retryDelayMax = 60.0f;

    static Engine::Event<const std::string&>& OnAdLoadedEvent();
    static Engine::Event<const std::string&>& OnAdExpiredEvent();

    static MaxNative* instance() { return instance_; }
    static bool IsShowingFullScreen() { return isShowingFullScreen_; }
    // Starts the bridge on the first call; true when it runs (its Java class exists).
    static bool IsSupported();
    static void EnsureInit();
    // The event handler and the placement engine's entry (at the library's start).
    static void Register();

    static void LoadNative(const std::string& key, const std::string& adUnitId);
    static bool IsNativeLoaded(const std::string& key);
    static bool IsNativeLoading(const std::string& key);
    static std::string GetNativeContentKey(const std::string& key);
    static void DiscardNative(const std::string& key);
    static void SetOnScreen(const std::string& key, bool onScreen);
    static bool IsOnScreen(const std::string& key);
    static void SetLoadPaused(const std::string& key, bool paused);

    // Each show runs onClosed exactly once: at once when it cannot start, else when the module
    // reports the group dismissed or failed (or its Java call threw). HideNative drops a view's
    // callback without running it.
    static void ShowNativeFakeInter(const std::string& key, const std::string& placement, Callback onClosed,
                                    const FakeInterConfig& config);
    static void ShowNativeSplitScreen(const std::vector<std::string>& keys, const std::string& placement,
                                      Callback onClosed, const FakeInterConfig& config, const TwoStepConfig& stepConfig);
    static void ShowNativeCollapBanner(const std::string& key, const std::string& placement, Callback onClosed,
                                       const CloseButtonPlan& plan, bool showOverlay, const std::string& layoutResource);
    static void ShowNativeFixed(const std::string& key, const std::string& placement,
                                const std::string& layoutResource, Callback onClosed);
    static void HideNative(const std::string& key);
    // Whether a show of the key is registered and not closed yet.
    static bool HasOpenShow(const std::string& key);

    void OnAdEvent(const std::string& json);

    static void ResetForTesting();

    void Update() override;
    void OnDestroy() override;

private:
    using JavaClassRef = std::shared_ptr<Engine::JavaObject>;
    using Group = std::shared_ptr<std::vector<std::string>>;

    void FinishLoad(const std::string& key);
    void StartLoadTimeout(const std::string& key);
    void ScheduleRetry(const std::string& key);
    void CancelRetry(const std::string& key);
    void RegisterShow(const std::vector<std::string>& keys, Callback onClosed);
    std::vector<std::string> ShowKeysOf(const std::string& key) const;
    static std::optional<std::string> PrepareViewShow(const std::string& key, std::string& placement, Callback onClosed,
                                                      const std::string& layoutResource, const CloseButtonPlan& plan);
    void HandleClosed(const std::string& key);
    void HandleShowFailed(const std::string& key);
    bool IsInJavaPool(const std::string& key) const;
    // Posts a show call; when it throws, `failedKey` is closed on the main thread.
    static void RunShowOnUiThread(const char* what, std::function<void()> call, const std::string& failedKey);
    static void RunOnUiThread(std::function<void()> action);
    static void SendFullscreenTheme(bool dark);
    static void SendSplitLayout(bool layoutB);
    void OnFocusChanged(bool focused);

    static inline MaxNative* instance_ = nullptr;
    static inline bool initTried_ = false;
    static inline bool isShowingFullScreen_ = false;
    static inline JavaClassRef javaClass_, activity_;
    static inline std::set<std::string> keysOnScreen_, loadPausedKeys_;
    // Keys whose show call threw on the UI thread; the count is read each frame without the lock.
    static inline std::mutex failedShowMutex_;
    static inline std::deque<std::string> failedShowKeys_;
    static inline std::atomic<int> failedShowCount_{0};

    std::map<std::string, bool> loadedByKey_, loadingByKey_;
    KeyedAdsTimers loadTimeoutByKey_, retryRoutineByKey_;
    std::map<std::string, int> retryCountByKey_;
    std::map<std::string, std::string> adUnitIdByKey_;
    std::map<std::string, Callback> closeCallbackByKey_;
    std::map<std::string, Group> showKeysByKey_;
    std::set<std::string> viewKeys_;
    std::shared_ptr<AdsTimer> resumeTimer_;
};

} // namespace LibAds
