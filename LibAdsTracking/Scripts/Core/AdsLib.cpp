/*
 * Brings the ads library up and guards the calls the game makes into it. Awake claims the single
 * instance, builds the managers and starts the enter-game wait; with autoInit it also starts
 * ieInit, which runs beside that wait. The two meet through isInited_: the wait shows an opening
 * ad once the engine is up, or lets the player in when the time limit passes first. Regaining
 * focus starts a short coroutine for the return-game ad, which needs both the initialisation and
 * the enter-game step to be over.
 */
#include "LibAdsTracking/Scripts/Core/AdsLib.h"

#include <exception>
#include <fmt/format.h>

#include "Engine/Core/Debug.h"
#include "Engine/Core/Time.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"
#include "Engine/Services/ApplicationFocus.h"
#include "Engine/Services/ConsentService.h"
#include "Engine/Services/NetworkReachability.h"
#include "Engine/Services/RemoteConfigService.h"
#include "LibAdsTracking/Scripts/Ads/NativeBridge.h"
#include "LibAdsTracking/Scripts/Core/AdsLibConfig.h"
#include "LibAdsTracking/Scripts/Core/TimeMgr.h"
#include "LibAdsTracking/Scripts/Tracking/AnalyticsLogMgr.h"
#include "LibAdsTracking/Scripts/Tracking/CheckIpLocation.h"
#include "LibAdsTracking/Scripts/Utils/AdsHost.h"
#include "LibAdsTracking/Scripts/Utils/MainThreadQueue.h"

namespace LibAds {
namespace {

const char* CauseName(CauseLeaveGame cause) {
    switch (cause) {
        case CauseLeaveGame::None: return "None";
        case CauseLeaveGame::RateGame: return "RateGame";
        case CauseLeaveGame::ShowAds: return "ShowAds";
    }
    // Reached by a value outside the listed members, so the log text is never a null pointer.
    return "None";
}

} // namespace

// --- Life cycle ---

void AdsLib::Awake() {
    // A duplicate leaves before isPrimary_ is set, so its OnDestroy returns at once and leaves the
    // first object's subscription and pointers alone.
    if (instance && instance != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    isPrimary_ = true;
    Engine::Object::DontDestroyOnLoad(gameObject());
    AdsHost::SetFrontObject(this);
    MainThreadQueue::HookFramePoll();  // work the networks hand over from their threads

    AdsLibConfig::IsOffAds = isOffAds;
    AdsLibConfig::URL_CHECK_LOCATION = urlCheckIpLocation;

    remoteConfigMgr = std::make_unique<RemoteConfigMgr>(this);
    gdprMgr = std::make_unique<GDPRMgr>(this);
    adsMgr = std::make_unique<AdsMgr>(this);

    remoteConfigMgr->LoadDefaultConfig();
    // ieEnterGame measures its time limit from this mark, so it must be set before that coroutine
    // starts.
    TimeMgr::markTimeEnterGame = static_cast<float>(Engine::Time::realtimeSinceStartup());

    if (!urlCheckIpLocation.empty() && !CheckIpLocation::instance) gameObject()->AddComponent<CheckIpLocation>();
    AnalyticsLogMgr::FireBaseLogEvent("OpenGame");

    Engine::ApplicationFocus::onFocusChanged().Add(this, &AdsLib::OnFocusChanged);
    StartCoroutine(ieEnterGame());
    if (autoInit) InitManual();
}

void AdsLib::Start() {
    if (requestAttOnIOS) RequestATTIOS();
}

void AdsLib::OnDestroy() {
    if (!isPrimary_) return;
    Engine::ApplicationFocus::onFocusChanged().Remove(this, &AdsLib::OnFocusChanged);
    if (instance == this) instance = nullptr;
    if (AdsHost::FrontObject() == this) AdsHost::SetFrontObject(nullptr);
}

// --- Start-up ---

void AdsLib::InitManual() {
    // A second call while a run is going or done would build the loaders twice.
    if (isInited_ || initRoutine_.IsRunning()) return;
    // The kept handle lets the guard above see a run in progress; once the run has ended,
    // isInited_ takes over.
    initRoutine_ = StartCoroutine(ieInit());
}

Engine::Routine AdsLib::ieInit() {
    while (!Engine::NetworkReachability::IsReachable()) co_await Engine::WaitForNextFrame{};
    if (useGdprConsent && gdprMgr) gdprMgr->RequestConsendForm();
    co_await remoteConfigMgr->ieFetchAndActivateRemoteConfig();
    adsMgr->InitAds();
    // Set before the event, so a listener that calls ShowAds or IsAdsReady from OnInitedAds
    // already gets past the isInited_ check.
    isInited_ = true;
    OnInitedAds();
}

float AdsLib::ReadTimeWaitShowSplash() {
    const auto value = Engine::RemoteConfigService::Instance().GetValue(
        RemoteConfigMgr::KeyText(FirebaseRemoteKey::TimeWaitShowSplash));
    double seconds = 0;
    // The negated comparison also rejects NaN, which a plain "seconds < 0" would let through.
    // "12.5" gives 12.5, while "-1", "31" and "abc" all give the default of 8.
    if (!Engine::RemoteConfigValue::TryParseDouble(value.StringValue(), seconds) || !(seconds >= 0.0) ||
        seconds > MaxTimeWaitShowSplash) {
        return DefaultTimeWaitShowSplash;
    }
    return static_cast<float>(seconds);
}

Engine::Routine AdsLib::ieEnterGame() {
    // Puts the rest outside Awake, so even an empty placement raises its events a frame later.
    co_await Engine::WaitForNextFrame{};
    const std::string placement = enterGamePlacement;
    if (placement.empty()) {
        FinishEnterGame(false);
        co_return;
    }
    for (;;) {
        // Read again on each pass, so a remote value that arrives during the wait changes the
        // limit at once. With the mark at 2.0 s and a limit of 8, the wait times out from 10.0 s
        // on.
        const float limit = ReadTimeWaitShowSplash();
        const double elapsed = Engine::Time::realtimeSinceStartup() - static_cast<double>(TimeMgr::markTimeEnterGame);
        const bool timedOut = elapsed >= static_cast<double>(limit);
        if (isInited_) {
            // Waiting is pointless when the placement cannot show at all in this session, so the
            // player goes in without using up the limit.
            if (!adsMgr->CanEverShow(placement)) {
                Engine::Debug::Log("[AdsLib] " + placement + " khong the show trong phien nay -> vao game");
                FinishEnterGame(false);
                co_return;
            }
            // Before the limit only a ready main ad ends the wait; after it, ShowEnterGameAd makes
            // one last try with whatever IsAdsReady accepts.
            if (timedOut || adsMgr->IsMainReady(placement)) {
                ShowEnterGameAd(timedOut, limit);
                co_return;
            }
        } else if (timedOut) {
            Engine::Debug::Log(
                fmt::format("[AdsLib] qua {}s ads chua init xong -> vao game, khong show {}", limit, placement));
            FinishEnterGame(false);
            co_return;
        }
        co_await Engine::WaitForNextFrame{};
    }
}

void AdsLib::ShowEnterGameAd(bool timedOut, float limit) {
    const std::string placement = enterGamePlacement;
    if (timedOut) {
        Engine::Debug::Log(fmt::format("[AdsLib] qua {}s main cua {} chua co -> thu backfill", limit, placement));
    }
    if (adsMgr->IsAdsReady(placement)) {
        // The splash ends before the show call, so its listeners have run by the time the ad is
        // asked for.
        FinishSplash();
        // Shared with the close callback, because that may run inside ShowAds, before the result
        // is known. It then reads false; a close after a successful return reads true.
        auto started = std::make_shared<bool>(false);
        // The callback holds a raw this. The weak pointer expires with the object's alive_ member,
        // so a close reported after destruction does nothing.
        std::weak_ptr<int> alive = alive_;
        try {
            const bool shown = adsMgr->ShowAds(
                placement,
                [this, alive, started] {
                    if (!alive.expired()) FinishEnterGame(*started);
                },
                {}, false);
            *started = shown;
            if (shown) return;
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning("[AdsLib] show " + placement + " loi: " + e.what());
        }
    } else {
        Engine::Debug::Log("[AdsLib] " + placement + " khong co quang cao nao -> vao game");
    }
    // Reached when nothing was ready, the show was refused or it threw. If the close callback has
    // already run, the done flag turns this call into a no-op.
    FinishEnterGame(false);
}

void AdsLib::FinishSplash() {
    if (isSplashFinished_) return;
    // The flag goes up before the event, so a listener that leads back here cannot raise it twice.
    isSplashFinished_ = true;
    OnSplashFinished();
}

void AdsLib::FinishEnterGame(bool fromAd) {
    // Every way into the game passes here, so OnSplashFinished always comes before
    // OnEnterGameAdDone, even when no ad was tried.
    FinishSplash();
    if (isEnterGameAdDone_) return;
    isEnterGameAdDone_ = true;
    if (fromAd) Engine::Debug::Log("[AdsLib] quang cao mo game " + enterGamePlacement + " da dong");
    OnEnterGameAdDone();
}

// --- Return game ---

void AdsLib::OnFocusChanged(bool focused) {
    // Either focus change cancels a pending check, so quick switching leaves at most one, started
    // by the latest gain.
    if (returnGameRoutine_) StopCoroutine(returnGameRoutine_);
    returnGameRoutine_.Reset();
    if (focused && isActiveAndEnabled()) returnGameRoutine_ = StartCoroutine(ieReturnGame());
}

Engine::Routine AdsLib::ieReturnGame() {
    for (int i = 0; i < ReturnGameWaitFrames; ++i) co_await Engine::WaitForNextFrame{};
    // Drops the handle to this very coroutine, so a later focus change does not try to stop it.
    returnGameRoutine_.Reset();
    // Taken and cleared in one atomic step, ahead of the early exits, so a cause counts for one
    // return only, even when no ad could have been shown.
    const CauseLeaveGame cause = AdsLibVariables::causeLeaveGame.exchange(CauseLeaveGame::None);
    const std::string placement = returnGamePlacement;
    if (placement.empty() || !isInited_) co_return;
    if (cause != CauseLeaveGame::None) {
        Engine::Debug::Log(std::string("[AdsLib] quay lai game (roi game vi ") + CauseName(cause) + ") -> khong show " +
                           placement);
        co_return;
    }
    // Keeps the return ad from covering the opening ad or another full-screen ad that is still up.
    if (!isEnterGameAdDone_ || NativeBridge::AnyShowingFullScreen()) co_return;
    try {
        adsMgr->ShowAds(placement);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("[AdsLib] show " + placement + " loi: " + e.what());
    }
}

// --- Game calls ---

bool AdsLib::ShowAds(const std::string& placement, std::function<void()> onClosed, std::function<void()> onRewarded,
                     bool showOverlay) {
    // onClosed still runs, before this returns, so game flow that continues from it does not
    // stall. onRewarded is not called.
    if (!isInited_ || !adsMgr) {
        if (onClosed) onClosed();
        return false;
    }
    return adsMgr->ShowAds(placement, std::move(onClosed), std::move(onRewarded), showOverlay);
}

void AdsLib::HideAds(const std::string& placement) {
    if (adsMgr) adsMgr->HideAds(placement);
}

bool AdsLib::IsAdsReady(const std::string& placement) { return isInited_ && adsMgr && adsMgr->IsAdsReady(placement); }

bool AdsLib::IsAdsShowing(const std::string& placement) const { return adsMgr && adsMgr->IsViewShowing(placement); }

float AdsLib::GetBannerHeight() const { return adsMgr ? adsMgr->GetBannerHeight() : 0.0f; }

void AdsLib::SetMrecPosition(const std::string& placement, const Engine::Rect& screenRect) {
    if (adsMgr) adsMgr->SetMrecPosition(placement, screenRect);
}

void AdsLib::RequestATTIOS() {
    Engine::Debug::Log("[AdsLib] bo qua yeu cau ATT: khong phai iOS hoac khong co goi ho tro iOS");
}

void AdsLib::ShowToast(const std::string& message) {
    if (onShowToast) {
        onShowToast(message);
    } else {
        Engine::Debug::Log("[AdsLib] " + message);
    }
}

void AdsLib::LogEvent(const std::string& name) { AnalyticsLogMgr::FireBaseLogEvent(name); }

void AdsLib::LogEvent(const std::string& name, const Pairs& pairs) {
    AnalyticsLogMgr::FireBaseLogEvent(name, std::optional<AnalyticsLogMgr::Pairs>(pairs));
}

Engine::Coroutine AdsLib::DelayActionUseCoroutine(float seconds, std::function<void()> callback) {
    return StartCoroutine(ieDelayAction(seconds, std::move(callback)));
}

// The callback is taken by value, so the coroutine frame owns it through the wait; a reference
// could dangle by then.
Engine::Routine AdsLib::ieDelayAction(float seconds, std::function<void()> callback) {
    co_await Engine::WaitForSeconds{seconds};
    if (callback) callback();
}

} // namespace LibAds
