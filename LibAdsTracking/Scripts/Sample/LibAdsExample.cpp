/*
 * Shows typical use of the library: following the start-up events and opening banner, fullscreen,
 * reward and collapsible placements. Start copes with being late: a stage that is already over
 * runs its handler directly, and otherwise the handler is subscribed. The collapsible callbacks
 * hide the banner while such an ad is up and bring it back afterwards.
 */
#include "LibAdsTracking/Scripts/Sample/LibAdsExample.h"

#include "Engine/Core/Debug.h"
#include "LibAdsTracking/Scripts/Core/AdsLib.h"

namespace LibAds {

void LibAdsExample::Start() {
    AdsLib::onShowToast = [](const std::string& message) { Engine::Debug::Log("[toast] " + message); };
    AdsLib* lib = AdsLib::instance;
    if (lib && lib->IsSplashFinished()) {
        OnSplashFinished();
    } else {
        AdsLib::OnSplashFinished.Add(this, &LibAdsExample::OnSplashFinished);
    }
    if (lib && lib->IsEnterGameAdDone()) {
        OnEnterGameAdDone();
    } else {
        AdsLib::OnEnterGameAdDone.Add(this, &LibAdsExample::OnEnterGameAdDone);
    }
    // Records that Start ran, not that a handler was added; OnDestroy then removes both handlers
    // whichever branches were taken.
    subscribed_ = true;
    // The callback captures nothing from this object and looks up AdsLib::instance on each call,
    // so it does not depend on this component's lifetime.
    AdsMgr::onCollapShown = [](const std::string& placement) {
        Engine::Debug::Log("[collap] " + placement + " vua hien");
        if (AdsLib::instance) AdsLib::instance->HideAds("bannerAll");
    };
    AdsMgr::onCollapHidden = [](const std::string& placement) {
        Engine::Debug::Log("[collap] " + placement + " bi thu gon");
        if (AdsLib::instance) AdsLib::instance->ShowAds("bannerAll");
    };
}

void LibAdsExample::OnDestroy() {
    if (!subscribed_) return;
    AdsLib::OnSplashFinished.Remove(this, &LibAdsExample::OnSplashFinished);
    AdsLib::OnEnterGameAdDone.Remove(this, &LibAdsExample::OnEnterGameAdDone);
}

void LibAdsExample::OnSplashFinished() { Engine::Debug::Log("splash xong -> chuyen sang man home"); }

void LibAdsExample::OnEnterGameAdDone() {
    if (AdsLib::instance) AdsLib::instance->ShowAds("bannerAll");
}

void LibAdsExample::OnClickRate() {
    AdsLib::MarkLeaveGame(CauseLeaveGame::RateGame);
    lastOpenedUrl_ = "market://details?id=" + appIdentifier;
    Engine::Debug::Log("[LibAdsExample] mo " + lastOpenedUrl_);
}

void LibAdsExample::OnClickNextLevel() {
    if (!AdsLib::instance) return;
    // The move to the next level belongs in the callback, not after this call, so that it follows
    // the closing of the ad.
    AdsLib::instance->ShowAds("fullscreenInGame", [] { Engine::Debug::Log("ads dong roi -> vao man tiep theo"); });
}

void LibAdsExample::OnClickReward() {
    AdsLib* lib = AdsLib::instance;
    if (!lib) return;
    if (!lib->IsAdsReady("rewardVideoAll")) {
        lib->ShowToast("Video Not Available!");
        return;
    }
    // The first callback is for closing and the second for a video watched to the end. The reward
    // belongs in the second, since closing alone does not earn it.
    lib->ShowAds(
        "rewardVideoAll", [] { Engine::Debug::Log("video dong"); },
        [] { Engine::Debug::Log("xem het video -> cong thuong"); });
}

void LibAdsExample::OnOpenPausePopup() {
    if (AdsLib::instance) AdsLib::instance->ShowAds("collapPauseGame", {}, {}, true);
}

void LibAdsExample::OnClosePausePopup() {
    if (AdsLib::instance) AdsLib::instance->HideAds("collapPauseGame");
}

} // namespace LibAds
