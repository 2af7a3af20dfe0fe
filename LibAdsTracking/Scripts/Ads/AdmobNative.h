/*
 * Declares the calls that load, show and hide native ads by a text key, together with the rules
 * for how those ads look. The constants name the Java classes on the other side, and events return
 * as JSON text through OnAdEvent on the instance. State about the bridge as a whole is static,
 * while load, retry and close state is held per key in maps of the instance. The layout methods
 * depend only on settings, the screen and a close plan, so they can be used without any ad being
 * loaded.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "LibAdsTracking/Scripts/Ads/NativeShowPlans.h"
#include "LibAdsTracking/Scripts/Utils/AdsTimer.h"
#include "LibAdsTracking/Scripts/Utils/KeyedAdsTimers.h"

namespace Engine {
// A forward declaration is enough because Java objects are held here only through shared_ptr,
// which accepts an incomplete type.
class JavaObject;
}

namespace LibAds {

// The Admob network's native-ad bridge. Its static part, shared with the Applovin bridge, decides
// how natives look: close-button plans, the layout texts handed to Java and the decoration values
// of collapsible natives.
class AdmobNative : public Engine::Behaviour {
public:
    using Callback = std::function<void()>;

    // To the C++ compiler these names are plain text, so a class moved or renamed in Java is not
    // noticed when this code is built.
    static constexpr const char* JavaManagerClass = "com.vorn.ads.admob.AdmobManager";
    static constexpr const char* JavaBridgeClass = "com.vorn.ads.admob.ZelmCallbackBridge";
    static constexpr const char* JavaFakeInterActivityClass = "com.vorn.ads.ext.NativeFakeInterActivity";
    static constexpr const char* JavaSplitCacheClass = "com.vorn.ads.ext.SplitNativeCache";
    static constexpr const char* JavaSplitScreenActivityClass = "com.vorn.ads.ext.NativeSplitScreenActivity";
    static constexpr const char* JavaCollapHideIconClass = "com.vorn.ads.ext.CollapHideIcon";
    static constexpr const char* JavaCollapSlideInClass = "com.vorn.ads.ext.CollapSlideIn";
    static constexpr const char* JavaCollapVideoFixClass = "com.vorn.ads.ext.CollapVideoFix";
    static constexpr const char* JavaCollapOverlayClass = "com.vorn.ads.ext.CollapOverlay";
    static constexpr const char* JavaCollapAdChoicesShiftClass = "com.vorn.ads.ext.CollapAdChoicesShift";
    static constexpr const char* JavaCollapBodyGravityClass = "com.vorn.ads.ext.CollapBodyGravity";
    static constexpr const char* JavaCollapStarRatingClass = "com.vorn.ads.ext.CollapStarRating";
    static constexpr const char* JavaCollapAssetBackgroundClass = "com.vorn.ads.ext.CollapAssetBackground";
    static constexpr const char* JavaNativeMediaFitClass = "com.vorn.ads.ext.NativeMediaFit";
    // The engine's player class whose static field holds the current activity.
    static constexpr const char* JavaPlayerClass = "com.zelm.player.ZelmPlayer";
    // Has the same spelling as the OnAdEvent member that takes the Java side's events. Nothing
    // ties the two together at compile time, so a rename must change both.
    static constexpr const char* CallbackMethod = "OnAdEvent";
    static constexpr const char* BridgeGameObjectName = "AdmobNativeBridge";
    static constexpr const char* ExtModuleFolder = "VornNativeAdsExt.androidlib";

    // One bit for each level, to be combined into a logMask: errors and warnings are 1 | 2 = 3,
    // and LogAll is 1 + 2 + 4 + 8 = 15.
    static constexpr int32_t LogNone = 0, LogError = 1, LogWarn = 2, LogInfo = 4, LogDebug = 8, LogAll = 15;
    static constexpr int32_t MediaAspectAny = 1, MediaAspectLandscape = 2, MediaAspectPortrait = 3,
                             MediaAspectSquare = 4;
    static constexpr int32_t AdChoicesTopLeft = 0, AdChoicesTopRight = 1;
    static constexpr int MaxSplitCache = 4;

    // These are settings rather than constants: they can be assigned at run time and hold for the
    // whole process, not for one key.
    static inline bool keepLoadedAd = true;
    static inline float loadTimeout = 60.0f;
    static inline bool autoReload = true;
    static inline float retryDelayBase = 5.0f;
    static inline float retryDelayMax = 60.0f;

    // What LoadNative is given for a key, in the form LoadInternal takes and requestByKey_ stores.
    // The default mediaAspectRatio of 0 is none of the MediaAspect values, which start at 1,
    // whereas an adChoicesPosition of 0 does mean top left.
    struct LoadRequest {
        std::string adUnitId;
        bool startMuted = false;
        int32_t mediaAspectRatio = 0;
        int32_t adChoicesPosition = 0;
    };

    // The bridge's events; keys and errors are texts.
    static Engine::Event<>& OnProviderInited();
    static Engine::Event<const std::string&>& OnAdLoadedEvent();
    static Engine::Event<const std::string&, const std::string&>& OnAdLoadFailedEvent();
    static Engine::Event<const std::string&>& OnAdDisplayedEvent();
    static Engine::Event<const std::string&>& OnAdClickedEvent();
    static Engine::Event<const std::string&>& OnAdDismissedEvent();

    static AdmobNative* instance();
    static bool IsInited() { return isInited_; }
    static bool IsShowingFullScreen() { return isShowingFullScreen_; }
    static bool IsSupported() { return true; }
    static bool IsSplitScreenSupported();

    // Puts the bridge beside the network adapters, so that the placement engine starts it.
    static void Register();
    static void Init(int32_t logMask);
    static void WhenInited(Callback callback);

    static void LoadNative(const std::string& key, const std::string& adUnitId, bool startMuted,
                           int32_t mediaAspectRatio, int32_t adChoicesPosition);
    static bool IsNativeLoaded(const std::string& key);
    static bool IsNativeLoading(const std::string& key);
    static float GetNativeLoadedAge(const std::string& key);
    static std::string GetNativeContentKey(const std::string& key);
    static void DiscardNative(const std::string& key);
    static void SetOnScreen(const std::string& key, bool onScreen);
    static bool IsOnScreen(const std::string& key);
    static void SetLoadPaused(const std::string& key, bool paused);

    // Each show runs onClosed exactly once: at once when it cannot start, else on the key's
    // dismissal or display failure.
    static void ShowNativeFakeInter(const std::string& key, const std::string& placement, Callback onClosed,
                                    const FakeInterConfig& config, bool fromCache);
    static void ShowNativeSplitScreen(const std::vector<std::string>& keys, const std::string& placement,
                                      Callback onClosed, const FakeInterConfig& config, const TwoStepConfig& stepConfig);
    // ShowNativeInternal takes a plain string, so an absent layoutResource has to be settled
    // before the show gets that far.
    static void ShowNativeFullScreen(const std::string& key, const std::string& placement, Callback onClosed,
                                     const CloseButtonPlan& closePlan, std::optional<std::string> layoutResource);
    static void ShowNativeInline(const std::string& key, const std::string& placement, Callback onClosed,
                                 const CloseButtonPlan& closePlan, std::optional<std::string> layoutResource);
    static void ShowNativeFixed(const std::string& key, const std::string& placement,
                                const std::string& layoutResource, Callback onClosed);
    static void ShowNativeCollapBanner(const std::string& key, const std::string& placement, Callback onClosed,
                                       const CloseButtonPlan& closePlan, bool showOverlay,
                                       std::optional<std::string> layoutResource);
    static void HideNative(const std::string& key);
    static void RemoveCollapOverlay();
    static void ApplyCollapVideoFix(const std::string& key);

    // One event of the Java side, as its JSON text.
    void OnAdEvent(const std::string& json);

    // Back to no bridge and no state (tests); destroys the bridge object.
    static void ResetForTesting();

    void Update() override;
    void OnDestroy() override;
    // The values of Android's Gravity class. A corner is one vertical plus one horizontal value;
    // their bits do not overlap, so adding them equals a bitwise OR. Top right, for example, is 48
    // + 5 = 53.
    static constexpr int32_t GravityLeft = 3;
    static constexpr int32_t GravityRight = 5;
    static constexpr int32_t GravityTop = 48;
    static constexpr int32_t GravityBottom = 80;

    // Only the value Landscape selects the landscape layouts. Auto, the default, counts as
    // portrait, because IsLandscapeLayout compares with that one value and does not ask the
    // screen.
    static inline NativeLayoutOrientation layoutOrientation = NativeLayoutOrientation::Auto;

    // A new name takes effect the next time a layout is built. Templates are cached by name, so
    // putting another text under a name already used has no effect in a running process.
    static inline std::string layoutFullScreenResource = "nativeLayoutFullscreen";
    static inline std::string layoutFullScreenLandscapeResource = "nativeLayoutFullscreenLandscape";
    static inline std::string layoutInlineResource = "nativeLayoutInline";
    static inline std::string layoutCollapBannerResource = "nativeLayoutCollapBanner";
    static inline std::string layoutCollapBannerPortrait1Resource = "nativeLayoutCollapBannerPortrait1";
    static inline std::string layoutCollapBannerLandscapeResource = "nativeLayoutCollapBannerLandscape";

    // Copied unchanged into each {CTA_COLOR} of a template whenever a layout is built. Nothing
    // checks it, so it must be text that fits its place in the JSON.
    static inline std::string CollapCtaColor = "#FF2E6E";

    // The arrow is not ASCII and takes three bytes in UTF-8, so it has to be compared as a string
    // and not as one char.
    static constexpr std::string_view CollapHideMarker = "↓";
    static constexpr int32_t CollapSlideDurationMs = 320;
    static constexpr int32_t CollapOverlayFadeMs = 200;
    // ARGB colours as the signed integers Java receives.
    static constexpr int32_t CollapOverlayColorPortrait = static_cast<int32_t>(0xBA000000u);
    // In landscape the overlay runs from fully transparent at the top to opaque black at the
    // bottom. Portrait has one colour for both ends, black with an alpha of 0xBA, which is 186 of
    // 255.
    static constexpr int32_t CollapOverlayColorTop = 0x00000000;
    // 0xFF000000 is larger than any int32, so the cast gives the negative number with the same
    // bits, -16777216.
    static constexpr int32_t CollapOverlayColorBottom = static_cast<int32_t>(0xFF000000u);
    static constexpr float CollapOverlayHeightRatioPortrait = 1.0f;
    static constexpr float CollapOverlayHeightRatioLandscape = 0.8f;
    static constexpr float CollapOverlayHeightRatioLandscapeOn = 1.0f;
    static constexpr float CollapPanelInsetXRatioPortrait = 0.0f;
    static constexpr float CollapPanelInsetXRatioLandscape = 0.25f;
    // Bottom left, 80 + 3 = 83.
    static constexpr int32_t CollapBodyGravity = GravityBottom + GravityLeft;
    static constexpr float CollapAdChoicesMarginXRatioPortrait = 0.0093f;
    static constexpr float CollapAdChoicesMarginYRatioPortrait = 0.0045f;
    // Lies just above the landscape panel inset of 0.25, as the portrait margin of 0.0093 lies
    // just above the portrait inset of 0.
    static constexpr float CollapAdChoicesMarginXRatioLandscape = 0.2584f;
    static constexpr float CollapAdChoicesMarginYRatioLandscape = 0.0157f;
    // A negative number is no ratio of the screen. CollapAdChoicesMargins hands it out unchanged
    // while the Portrait1 layout is in use, so code that turns margins into sizes has to expect
    // it.
    static constexpr float CollapAdChoicesMarginXRatioPortrait1 = -1.0f;
    static constexpr float CollapAdChoicesMarginYRatioPortrait1 = -1.0f;
    // Decides at build time which collapsible layout portrait uses: 1 selects Portrait1, anything
    // else the plain one. The layout name, the ad-choices margins and the body gravity all follow
    // from it through IsCollapPortrait1.
    static constexpr int32_t CollapPortraitLayoutType = 1;
    static constexpr int32_t CollapLandscapeLayoutType = 0;

    static bool IsLandscapeLayout();
    static const std::string& FullScreenLayoutResource();
    static const std::string& CollapLayoutResource();
    static bool IsCollapPortrait1();
    static int32_t CollapLayoutTypeForNative();

    // The layout text ready for Java: the template with screen sizes (dp), the plan and the
    // call-to-action colour filled in. None for an empty name or a missing template.
    static std::optional<std::string> BuildLayoutJson(const std::string& resourceName, const CloseButtonPlan& plan);
    // "{W:0.5}" becomes half the width, "{H:.1}" a tenth of the height, rounded half to even.
    static std::string ReplaceRatioTokens(const std::string& json, int32_t widthDp, int32_t heightDp);
    // Pixels per dp as the activity reports it, else from the screen's dpi.
    static float GetDisplayDensity();

    static CloseButtonPlan BuildClosePlan(const FakeInterConfig& cfg);
    static CloseButtonPlan BuildCollapClosePlan(int32_t countdownSeconds);
    static int32_t RandomCornerGravity();

    // Whether a collapsible gets an overlay, and its colours and height.
    static bool ResolveCollapOverlay(bool showOverlay, int32_t& colorTop, int32_t& colorBottom, float& heightRatio);
    static float CollapPanelInsetXRatio();
    // The ad-choices margins (x, y) as ratios of the screen.
    static void CollapAdChoicesMargins(float& x, float& y);
    // -1 means no body-gravity call.
    static int32_t CollapBodyGravityFor(const std::string& layoutResource);

    // Templates are read once per name for the whole process; tests start again from none.
    static void ClearLayoutCacheForTesting();

private:
    using JavaClassRef = std::shared_ptr<Engine::JavaObject>;

    static bool InitJava(int32_t logMask);
    static void LookUpOptionalClasses();
    // The action may run after the caller has returned, so it must own what it uses and not refer
    // to the caller's local variables.
    static void RunOnUiThread(std::function<void()> action, std::string showKey = {});
    static bool KeepLoadedFor(const std::string& key);
    static void LoadInternal(const std::string& key, const LoadRequest& request);
    void FinishLoad(const std::string& key);
    void ScheduleRetry(const std::string& key);
    void CancelRetry(const std::string& key);
    void StartLoadTimeout(const std::string& key);
    // collapOverlay has three states: absent, false and true. An optional that holds false still
    // counts as true in a plain if, so presence and value have to be tested separately.
    static void ShowNativeInternal(const std::string& key, const std::string& placement, Callback onClosed,
                                   const CloseButtonPlan& plan, const std::string& layoutResource, bool fullScreen,
                                   std::optional<bool> collapOverlay);
    void HandleClosed(const std::string& key);
    void HandleDisplayFailed(const std::string& key, const std::string& error);
    void RestoreSplitKeys(const std::string& key);
    static bool PoolHasAd(const std::string& key);
    // The word struct declares the type on the spot. In a member function's parameter the name
    // lands in the enclosing namespace LibAds, so it is the type from AdmobNativeEvent.h without
    // that header being included.
    void TrackRevenue(const struct AdmobNativeEventData& data);
    void OnFocusChanged(bool focused);

    static inline AdmobNative* instance_ = nullptr;
    static inline bool isInited_ = false;
    static inline bool isShowingFullScreen_ = false;
    static inline bool splitCacheSupported_ = true;
    // There is one such pair for the whole class, so a single split-screen show can be recorded at
    // a time.
    static inline std::string splitShowKey_;
    static inline std::vector<std::string> splitShowKeys_;
    // Being static, these marks outlive the instance and stay until they are cleared explicitly.
    static inline std::set<std::string> keysOnScreen_, loadPausedKeys_;
    // Null until assigned. An action that copies one of these references keeps the Java object
    // alive even if the member is reset in the meantime.
    static inline JavaClassRef activity_, javaManager_;
    // These also start as null, so a helper class has to be tested before it is called.
    static inline JavaClassRef fakeInterClass_, splitCacheClass_, splitScreenClass_, hideIconClass_, slideInClass_,
        videoFixClass_, overlayClass_, adChoicesShiftClass_, bodyGravityClass_, starRatingClass_,
        assetBackgroundClass_, mediaFitClass_;

    std::map<std::string, bool> loadedByKey_, loadingByKey_;
    KeyedAdsTimers loadTimeoutByKey_, retryRoutineByKey_;
    std::map<std::string, double> loadedTimeByKey_;
    // The map has room for one callback per key. A second show on the same key must settle the
    // stored callback before putting in its own, or the first caller would never hear that its
    // show ended.
    std::map<std::string, Callback> closeCallbackByKey_;
    std::map<std::string, int32_t> retryCountByKey_;
    std::map<std::string, LoadRequest> requestByKey_;
    std::shared_ptr<AdsTimer> resumeTimer_;

    // Shows whose posted Java call threw, reported from the UI thread; handled on the main thread.
    static inline std::mutex failedShowsMutex_;
    // Each pair has the shape of HandleDisplayFailed's arguments, key and then error. The mutex is
    // not recursive, so the list should be taken out under the lock and handled after releasing
    // it: a close callback may start another show, whose failure needs the same lock.
    static inline std::vector<std::pair<std::string, std::string>> failedShows_;
};

} // namespace LibAds
