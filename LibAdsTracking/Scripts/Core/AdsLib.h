#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Routine.h"
#include "Engine/Render/Rect.h"
#include "LibAdsTracking/Scripts/Ads/AdsMgr.h"
#include "LibAdsTracking/Scripts/Core/AdsLibVariables.h"
#include "LibAdsTracking/Scripts/Core/GDPRMgr.h"
#include "LibAdsTracking/Scripts/Core/RemoteConfigMgr.h"

namespace LibAds {

// The one object through which the game uses the ads library, and the owner of its managers.
// Its creation step starts the library: defaults, country check, the enter-game wait and, once
// the network is reachable, consent, remote configuration and the placement engine.
class AdsLib : public Engine::Behaviour {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    static constexpr int ReturnGameWaitFrames = 2;
    static constexpr float DefaultTimeWaitShowSplash = 8.0f;
    static constexpr float MaxTimeWaitShowSplash = 30.0f;

    static inline AdsLib* instance = nullptr;
    static inline Engine::Event<> OnInitedAds;
    static inline Engine::Event<> OnSplashFinished;
    static inline Engine::Event<> OnEnterGameAdDone;
    static inline std::function<void(const std::string&)> onShowToast;

    // Options, set before the object is activated.
    bool autoInit = true;
    bool isOffAds = false;
    bool requestAttOnIOS = true;
    bool useGdprConsent = true;
    std::string urlCheckIpLocation;
    std::string enterGamePlacement = "fullscreenEnterGame";
    std::string returnGamePlacement = "fullscreenReturnGame";

    std::unique_ptr<AdsMgr> adsMgr;
    std::unique_ptr<RemoteConfigMgr> remoteConfigMgr;
    std::unique_ptr<GDPRMgr> gdprMgr;

    bool IsInited() const { return isInited_; }
    bool IsSplashFinished() const { return isSplashFinished_; }
    bool IsEnterGameAdDone() const { return isEnterGameAdDone_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool ShowAds(const std::string& placement, std::function<void()> onClosed = {},
                 std::function<void()> onRewarded = {}, bool showOverlay = false);
    void HideAds(const std::string& placement);
    bool IsAdsReady(const std::string& placement);
    bool IsAdsShowing(const std::string& placement) const;
    float GetBannerHeight() const;
    void SetMrecPosition(const std::string& placement, const Engine::Rect& screenRect);
    void RequestATTIOS();
    void ShowToast(const std::string& message);
    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const Pairs& pairs);
    static void MarkLeaveGame(CauseLeaveGame cause) { AdsLibVariables::causeLeaveGame = cause; }
    // Starts the initialisation unless it is done or already running.
    void InitManual();
    Engine::Coroutine DelayActionUseCoroutine(float seconds, std::function<void()> callback);

    template <class T>
    T GetRemote(FirebaseRemoteKey key) const {
        return RemoteConfigMgr::GetValueRemoteConfig<T>(key);
    }

    // The remote "TimeWaitShowSplash", or its default when it is no number or outside 0 to 30 s.
    static float ReadTimeWaitShowSplash();

    const Engine::Coroutine& returnGameRoutine() const { return returnGameRoutine_; }

private:
    Engine::Routine ieInit();
    Engine::Routine ieEnterGame();
    Engine::Routine ieReturnGame();
    Engine::Routine ieDelayAction(float seconds, std::function<void()> callback);
    void ShowEnterGameAd(bool timedOut, float limit);
    void FinishSplash();
    void FinishEnterGame(bool fromAd);
    void OnFocusChanged(bool focused);

    bool isInited_ = false;
    bool isSplashFinished_ = false;
    bool isEnterGameAdDone_ = false;
    bool isPrimary_ = false;
    Engine::Coroutine initRoutine_;
    Engine::Coroutine returnGameRoutine_;
    Engine::HandlerKey focusHandler_{};
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace LibAds
